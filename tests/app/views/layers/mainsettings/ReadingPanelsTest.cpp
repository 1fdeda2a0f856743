// The privacy statement and the credits on screen: only the back button
// closes them (after the dismiss callback), the credits scroll and open at
// their top, and the credits' title tap asks to forget the device's account.
#include <gtest/gtest.h>

#include "MainSettingsWorld.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiAbout.h"
#include "app/views/layers/uiPrivacy.h"
#include "engine/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

class ReadingPanelsTest : public mainsettings::MainSettingsWorld {
 protected:
  void TearDown() override {
    Toast::reset();
    MainSettingsWorld::TearDown();
  }
  template <class V>
  V* openPanel(const std::shared_ptr<V>& v) {
    v->setOnDismissCallback([this] { openAtDismiss.push_back(find(V::kName) != nullptr); });
    open(v);
    v->show();
    return v.get();
  }
  static std::vector<std::string> toasts(const engine::Scene* s) {
    std::vector<std::string> out;
    for (const auto& c : s->getChildren()) {
      if (c->getName() != "Toast") continue;
      for (const auto& l : c->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(l.get())) out.push_back(label->getString());
    }
    return out;
  }
  std::vector<bool> openAtDismiss;
};

TEST_F(ReadingPanelsTest, OnlyTheBackButtonClosesEitherScreen) {
  for (int which = 0; which < 2; ++which) {
    openAtDismiss.clear();
    uiReadingPanel* v = which == 0 ? static_cast<uiReadingPanel*>(openPanel(uiPrivacy::create()))
                                   : static_cast<uiReadingPanel*>(openPanel(uiAbout::create()));
    const std::string name = which == 0 ? uiPrivacy::kName : uiAbout::kName;
    EXPECT_EQ(v->title()->getString(), which == 0 ? "隐私政策" : "关于我们");
    // The panel spans 10 % to 90 % of the height; the title stands 40 above it.
    const engine::Vec2 bottom = qv::ui::worldPositionAt(v->panel(), {0.5f, 0.f});
    const engine::Vec2 top = qv::ui::worldPositionAt(v->panel(), {0.5f, 1.f});
    EXPECT_NEAR(bottom.y, 128, 0.5);
    EXPECT_NEAR(top.y, 1152, 0.5);
    EXPECT_NEAR(qv::ui::worldPositionAt(v->title(), {0.5f, 0.f}).y, 1192, 0.5);
    // The backdrop, the panel beside the scroll area, the title's side.
    for (engine::Vec2 p : {engine::Vec2{20, 20}, engine::Vec2{360, 135}, engine::Vec2{700, 1250}}) {
      tap(p);
      EXPECT_NE(find(name), nullptr) << name << " " << p.x << "," << p.y;
    }
    EXPECT_TRUE(openAtDismiss.empty());
    tapNode(v->back());
    EXPECT_EQ(openAtDismiss, std::vector<bool>{true}) << name << ": the callback runs before the removal";
    EXPECT_EQ(find(name), nullptr);
  }
}

TEST_F(ReadingPanelsTest, TheCreditsOpenAtTheirTopAndScroll) {
  auto* v = openPanel(uiAbout::create());
  auto* sv = v->scroll();
  ASSERT_NE(sv, nullptr);
  EXPECT_EQ(v->column()->getChildrenCount(), 65u);
  EXPECT_GT(sv->getInnerContainerSize().height, sv->getContentSize().height);
  // The first line shown is the blank line above the first heading.
  auto lines = v->column()->findAllByName("lblLine");
  ASSERT_EQ(lines.size(), 65u);
  engine::Node* first = nullptr;
  for (auto* l : lines)
    if (!first || l->convertToWorldSpace({0, 0}).y > first->convertToWorldSpace({0, 0}).y) first = l;
  const float viewTop = qv::ui::worldPositionAt(sv, {0.5f, 1.f}).y;
  const float firstTop = qv::ui::worldPositionAt(first, {0.5f, 1.f}).y;
  EXPECT_NEAR(firstTop, viewTop, 1.f);
  EXPECT_EQ(dynamic_cast<engine::Label*>(first)->getString(), " ");

  // A drag upwards shows later lines.
  const float before = sv->getInnerContainerPosition().y;
  auto& d = director().getEventDispatcher();
  tick(0.f);
  d.handleTouchBegan(90, {360, 400});
  d.handleTouchMoved(90, {360, 500});
  d.handleTouchMoved(90, {360, 700});
  d.handleTouchEnded(90, {360, 700});
  tick(0.f);
  EXPECT_GT(sv->getInnerContainerPosition().y, before + 100);
  EXPECT_NE(find(uiAbout::kName), nullptr);
}

TEST_F(ReadingPanelsTest, TheCreditsTitleAsksToForgetTheAccountAtEveryTap) {
  auto* v = openPanel(uiAbout::create());
  tapNode(v->titleButton());
  EXPECT_EQ(toasts(scene), std::vector<std::string>{"执行账号删除功能"});
  tick(2.f);
  tapNode(v->titleButton());
  EXPECT_EQ(toasts(scene).size(), 1u);
  EXPECT_TRUE(log->count("removeLocalAccount") >= 2);
  EXPECT_NE(find(uiAbout::kName), nullptr) << "the screen stays";
  EXPECT_TRUE(openAtDismiss.empty());
}

}  // namespace
