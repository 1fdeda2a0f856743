// The small game-over panels and the weekly skill item chooser, built off
// screen: their key nodes and texts, and what their buttons raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "app/views/layers/uiGameOverLG.h"
#include "app/views/layers/uiGameOverNewbie.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Puts each panel under a bare scene and taps it by calling its handlers directly, so no touch
// input is involved. raisedBy() has to run on a panel before the first tap, because it hangs the
// listeners that fill raised_, which the tests read afterwards. Each call starts a new record, so
// raised_ speaks for the latest panel alone. Leaving is checked through getParent(), which turns
// null once a panel has been removed. The chooser reports through two callbacks instead of events,
// and its effect on the player's data is read back from CurUser.
class SmallDialogsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    root = engine::Scene::create();
    runScene(root);
    tick(0.f);
  }
  // Looks at the root's direct children only, in child order, so with several dialogs open back()
  // is the one furthest along.
  template <class T>
  std::vector<T*> children() const {
    std::vector<T*> out;
    for (const auto& c : root->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Answers through raised_, as the returned vector is empty in every case. The listeners share
  // ownership of the record, so it stays valid for as long as the panel can still raise an event.
  std::vector<std::string> raisedBy(QVView& view) {
    auto raised = std::make_shared<std::vector<std::string>>();
    for (const char* name : {uiGameOverCard::kReplay, uiGameOverCard::kBack2Main})
      view.component<components::Event>()->addEventListener(
          name, [raised, name](const qv::QvEvent&) { raised->push_back(name); });
    raised_ = raised;
    return {};
  }
  std::shared_ptr<engine::Scene> root;
  std::shared_ptr<std::vector<std::string>> raised_;
};

TEST_F(SmallDialogsTest, TheColdPalacePanelTellsTheMovesAndEachButtonRaisesItsEventAndLeaves) {
  // Either tap removes the panel, so each button gets a panel of its own.
  for (const char* button : {"btnReplay", "btnBackToMain"}) {
    auto panel = QVView::make<uiGameOverLG>(37);
    raisedBy(*panel);
    qv::ui::addToCenter(panel, root.get());
    ASSERT_NE(panel->card(), nullptr);
    EXPECT_NE(panel->card()->findDescendantByName("btnReplay"), nullptr);
    EXPECT_NE(panel->card()->findDescendantByName("btnBackToMain"), nullptr);
    EXPECT_EQ(panel->message()->getString(), "恭喜小主！小主结束本局仅用了37步，相信小主会在作死的道路上越走越远呢");
    EXPECT_EQ(panel->findDescendantByName("daojuRow"), nullptr);  // no items
    if (std::string(button) == "btnReplay")
      panel->onReplayTapped();
    else
      panel->onBackTapped();
    // The back button is used even after a replay tap: a panel that still listened would record
    // "replay" and then "back2main", and the comparison with a single entry would fail.
    panel->onBackTapped();  // a second tap while leaving does nothing
    EXPECT_EQ(*raised_, std::vector<std::string>{std::string(button) == "btnReplay" ? "replay" : "back2main"});
    EXPECT_EQ(panel->getParent(), nullptr);
  }
}

TEST_F(SmallDialogsTest, TheTutorialPanelAsksBeforeItRaisesReplay) {
  auto panel = QVView::make<uiGameOverNewbie>(10);
  raisedBy(*panel);
  qv::ui::addToCenter(panel, root.get());
  EXPECT_EQ(panel->message()->getString(), "小主已无路可走，要不要回宫逛逛冷静一下");
  panel->onReplayTapped();
  auto asks = children<uiDialogConfirm>();
  ASSERT_EQ(asks.size(), 1u);
  // Declining must leave the panel attached and raise nothing, so that the replay button can be
  // tapped again below.
  asks[0]->onQuit();  // 取消
  tick(0.5f);
  EXPECT_TRUE(raised_->empty());
  EXPECT_EQ(panel->getParent(), root.get());
  panel->onReplayTapped();
  // Takes the newest dialog, so the step doesn't depend on the declined one being gone.
  children<uiDialogConfirm>().back()->onConfirm();
  EXPECT_EQ(*raised_, std::vector<std::string>{"replay"});
  EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(SmallDialogsTest, TheChooserDimsWhatThePlayerLacksAndStoresOnlyOnStart) {
  Toast::reset();
  auto chooser = QVView::make<uiBeforePlayWkSkill>(101004000);
  // Both counts are kept so that each path can be shown to run its own callback and not the other.
  int confirmed = 0, dismissed = 0;
  std::shared_ptr<const ConfRow> chosen;
  chooser->setOnConfirmToPlayCallback([&](std::shared_ptr<const ConfRow> row) {
    ++confirmed;
    chosen = row;
  });
  chooser->setOnDismissCallback([&] { ++dismissed; });
  qv::ui::addToCenter(chooser, root.get());
  ASSERT_NE(chooser->panel(), nullptr);
  for (const char* name : {"btnStart", "btnBack", "btnOutside", "taihoutuijian"})
    EXPECT_NE(chooser->findDescendantByName(name), nullptr) << name;
  // The player holds 2 of the delete item only.
  auto* undo = chooser->findDescendantByName("daoju_" + std::to_string(kvq::ITEMID_HM));
  auto* del = chooser->findDescendantByName("daoju_" + std::to_string(kvq::ITEMID_HDH));
  ASSERT_TRUE(undo && del);
  // The tint multiplies the sprite's colour, so a lower red value stands for the darker item.
  EXPECT_LT(undo->getColor().r, del->getColor().r);  // dimmed
  chooser->onItemTapped(kvq::ITEMID_HM);
  EXPECT_FALSE(chooser->choice().chosen());
  chooser->onItemTapped(kvq::ITEMID_HDH);
  EXPECT_EQ(chooser->choice().chosen(), kvq::ITEMID_HDH);
  EXPECT_NE(chooser->panel()->findDescendantByName("guangyun"), nullptr);
  // Choosing changes the chooser's own state; the level's carried items stay empty until the start
  // button is tapped.
  EXPECT_EQ(CurUser->getGuankaByItemid(101004000)->getDaojusWk().size(), 0u);  // nothing stored yet
  chooser->onStartTapped();
  EXPECT_EQ(confirmed, 1);
  ASSERT_NE(chosen, nullptr);
  const auto stored = CurUser->getGuankaByItemid(101004000)->getDaojusWk();
  EXPECT_EQ(daojusWk::countOf(stored, kvq::ITEMID_HDH), 1);
  EXPECT_EQ(daojusWk::countOf(stored, kvq::ITEMID_JH), 0);
  // Starting leaves the chooser on the scene, which is why the dismissal below can still be tried
  // on the same object.
  EXPECT_EQ(chooser->getParent(), root.get());  // the opener removes it
  // Dismissing runs only the dismissal action.
  chooser->onDismiss();
  chooser->onDismiss();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(chooser->getParent(), nullptr);
}

}  // namespace
