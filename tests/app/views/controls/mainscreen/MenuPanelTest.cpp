// The main menu panel on its own: where the entries stand, what a tap on an
// entry and a tap elsewhere do, the empty panel, entries added too late, and
// the gift box of the collection entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/model/screens/mMenuPanel.h"
#include "app/views/controls/uiBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiMenu.h"
#include "tests/app/views/controls/mainscreen/MainLifeWorld.h"

namespace {

using mainlifetest::MainLifeWorld;

// Opens the menu panel on a bare running scene and observes it from outside: replaced callbacks
// write page reports, chosen kinds and quits into the fixture, and the tests compare these records
// with where they tapped. open() is the common way in and fixes the order: callbacks first, then
// entries, then show(), since show() places the entries it finds. Positions are checked against
// the fractions mMenuPanel::place() gives, scaled by the panel's size. The records are shared by
// all panels of one test, so a test that opens several must clear them or count on.
class MenuPanel : public MainLifeWorld {
 protected:
  void SetUp() override {
    MainLifeWorld::SetUp();
    runScene();
  }
  // A panel on the running scene with the kinds added, shown, its page
  // reports and quits counted.
  std::shared_ptr<uiMenu> open(const std::vector<int>& kinds) {
    // The caller gets the owning pointer, so it can still question the panel after a tap has
    // removed it from the scene.
    auto menu = uiMenu::create();
    qv::ui::addToCenter(menu, director().getRunningScene());
    menu->setOwnMember(
        "umRecordPageClicks",
        qv::makeMethod(std::function<void(std::string)>([this](std::string page) { pages.push_back(page); })));
    menu->setOnQuitCallback([this] { ++quits; });
    // The entry's callback holds the panel weakly: a shared pointer stored inside the panel's own
    // entry would keep the panel alive for good. It also notes whether the panel still has a
    // parent at that moment, which shows that the callback runs before the close.
    for (int kind : kinds)
      menu->addMenu(kind, [this, kind, weak = std::weak_ptr<uiMenu>(menu)] {
        chosen.push_back(kind);
        auto m = weak.lock();
        onScreenWhenChosen = m && m->getParent() != nullptr;
      });
    menu->show();
    tick(0);
    return menu;
  }
  engine::Node* caption(uiMenu& menu, std::size_t n) {
    std::vector<engine::Node*> captions;
    // Captions all bear the same name, so the n-th is found by counting through the children in
    // order. Past the last one the answer is nullptr, which the tests use to show that no caption
    // exists.
    for (const auto& c : menu.panel()->getChildren())
      if (c->getName() == "caption") captions.push_back(c.get());
    return n < captions.size() ? captions[n] : nullptr;
  }
  std::vector<std::string> pages;
  std::vector<int> chosen;
  int quits = 0;
  bool onScreenWhenChosen = false;
};

// A point of the node given relative to its size, in its parent's space.
engine::Vec2 at(const engine::Node* n, engine::Vec2 ap) {
  // Steps from the node's own anchor to the wanted one. A node 40 by 80 at (100, 200) anchored at
  // its centre has its bottom centre at (100, 200 - 0.5 * 80) = (100, 160). Scale and rotation are
  // not taken into account.
  const engine::Size s = n->getContentSize();
  const engine::Vec2 a = n->getAnchorPoint();
  return {n->getPositionX() + (ap.x - a.x) * s.width, n->getPositionY() + (ap.y - a.y) * s.height};
}

const std::vector<int> kEleven = {uiMenu::mtEnding,         uiMenu::mtSetting,     uiMenu::mtAchieve,
                                  uiMenu::mtAbout,          uiMenu::mtIllustrated, uiMenu::mtGiftExchange,
                                  uiMenu::mtOldEnding,      uiMenu::mtNotice,      uiMenu::mtShop,
                                  uiMenu::mtMainSceneStyle, uiMenu::mtPrivacy};

TEST_F(MenuPanel, EntriesStandInColumnsFromTheRightAndRowsFromTheTopAsVerticalCaptions) {
  auto menu = open(kEleven);
  // Places are fractions of this area, 576 by 1024 here, so an entry at x 0.9 has its centre at
  // 518.4.
  const engine::Size area = menu->panel()->getContentSize();
  EXPECT_FLOAT_EQ(area.width, 720 * 0.8f);
  EXPECT_FLOAT_EQ(area.height, 1280 * 0.8f);
  for (std::size_t n = 0; n < kEleven.size(); ++n) {
    auto* label = dynamic_cast<engine::Label*>(caption(*menu, n));
    ASSERT_NE(label, nullptr) << n;
    EXPECT_EQ(label->getString(), mMenuPanel::find(kEleven[n])->caption);
    const auto place = mMenuPanel::place(n);
    const engine::Vec2 centre = at(label, kvq::AP_CC);
    EXPECT_NEAR(centre.x, area.width * place.x, 0.01f) << n;
    EXPECT_NEAR(centre.y, area.height * place.y, 0.01f) << n;
    // One character a line: taller than wide.
    EXPECT_GT(label->getContentSize().height, label->getContentSize().width) << n;
    engine::Node* touch = menu->entryButton(n);
    ASSERT_NE(touch, nullptr);
    // The touch area is larger than the text but shares its centre: a caption 40 by 100 would get
    // a button 60 by 200.
    EXPECT_FLOAT_EQ(touch->getContentSize().width, label->getContentSize().width * 1.5f);
    EXPECT_FLOAT_EQ(touch->getContentSize().height, label->getContentSize().height * 2.f);
    EXPECT_EQ(at(touch, kvq::AP_CC), centre);
  }
  // The first, sixth and eleventh entries all stand in the rightmost column.
  for (std::size_t n : {0u, 5u, 10u}) EXPECT_NEAR(mMenuPanel::place(n).x, 0.9f, 1e-6);
}

TEST_F(MenuPanel, ChoosingReportsRunsTheCallbackAndClosesWithoutQuittingAndATapElsewhereQuitsOnce) {
  struct Case {
    const char* what;
    std::function<engine::Vec2(uiMenu&)> where;
    int chosen, quits;
  };
  // Turns fractions of the panel into a world position once the panel exists. Fractions outside 0
  // to 1 are allowed: -0.02 of the height 1024 is about 20 px below the panel, where the close
  // hint is tapped. The point is captured by value because the returned function outlives the
  // call.
  auto inArea = [](engine::Vec2 f) {
    return [f](uiMenu& m) {
      const engine::Size a = m.panel()->getContentSize();
      return m.panel()->convertToWorldSpace({a.width * f.x, a.height * f.y});
    };
  };
  const Case cases[] = {
      {"the second entry", [](uiMenu& m) { return qv::ui::worldPositionAt(m.entryButton(1), kvq::AP_CC); }, 1, 0},
      {"the panel between entries", inArea({0.5f, 0.45f}), 0, 1},
      {"the backdrop",
       [](uiMenu&) {
         return engine::Vec2{20, 20};
       },
       0, 1},
      {"the close hint", inArea({0.5f, -0.02f}), 0, 1},
  };
  // Each case opens a fresh panel and starts with empty records; otherwise the counts of the case
  // before would be added to its own.
  for (const auto& c : cases) {
    pages.clear();
    chosen.clear();
    quits = 0;
    auto menu = open({uiMenu::mtEnding, uiMenu::mtShop, uiMenu::mtPrivacy});
    tapAt(c.where(*menu));
    EXPECT_EQ(static_cast<int>(chosen.size()), c.chosen) << c.what;
    EXPECT_EQ(quits, c.quits) << c.what;
    EXPECT_EQ(menu->getParent(), nullptr) << c.what << ": the panel is gone";
    if (c.chosen) {
      EXPECT_EQ(chosen, std::vector<int>{uiMenu::mtShop});
      EXPECT_EQ(pages, std::vector<std::string>{"Shop"});
      EXPECT_TRUE(onScreenWhenChosen) << "the callback runs while the panel is shown";
    } else {
      EXPECT_TRUE(pages.empty()) << c.what;
    }
    // A closed panel does nothing more.
    menu->onQuit();
    EXPECT_EQ(quits, c.quits) << c.what;
  }
}

TEST_F(MenuPanel, AnEmptyPanelShowsItsFrameAndClosesOnAnyTapAndLateEntriesAreNotShown) {
  auto menu = open({});
  auto* frame = dynamic_cast<uiBottomMenu*>(menu->getChildByName("uiBottomMenu"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getPlaceArea(), menu->panel());
  EXPECT_EQ(menu->panel()->findAllByName("divider").size(), 4u);
  const auto shown = texts(menu.get());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "点此关闭"), shown.end());
  EXPECT_EQ(caption(*menu, 0), nullptr);

  menu->addMenu(uiMenu::mtShop, [] {});
  // Showing a second time does not lay the entries out again, so the entry added in between has
  // neither caption nor touch button.
  menu->show();
  EXPECT_EQ(caption(*menu, 0), nullptr) << "added after show: not shown";
  EXPECT_EQ(menu->entryButton(0), nullptr);
  tapAt({360, 640});
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(menu->getParent(), nullptr);
}

TEST_F(MenuPanel, TheCollectionEntryCarriesAPulsingGiftWhileACardsRewardWaits) {
  auto noGift = open({uiMenu::mtIllustrated});
  EXPECT_EQ(noGift->panel()->getChildByName(uiMenu::kGift), nullptr);
  // Closes the first panel, so that only the second one stands on the scene when the gift is
  // looked for.
  noGift->onQuit();

  Request::unlockCharIllustrated(102000001);  // a card whose reward is not claimed
  auto menu = open({uiMenu::mtShop, uiMenu::mtIllustrated});
  engine::Node* gift = menu->panel()->getChildByName(uiMenu::kGift);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(menu->panel()->findAllByName(uiMenu::kGift).size(), 1u) << "only on the collection entry";
  engine::Node* label = caption(*menu, 1);
  const engine::Vec2 under = at(label, kvq::AP_BC);
  const engine::Vec2 top = at(gift, kvq::AP_TC);
  EXPECT_NEAR(top.x, under.x, 0.01f);
  EXPECT_NEAR(top.y, under.y - 5, 0.01f);

  // The pulse: a wait of 0.5 to 1 s, then 1.1, 1, 1.1, 1 in 0.2 s steps.
  float waited = 0;
  // Creeps forward in 10 ms steps to find when the random wait ends, and gives up at 1.2 s so that
  // a gift without a pulse fails the test instead of hanging it.
  while (gift->getScale() == 1.f && waited < 1.2f) {
    tick(0.01f);
    waited += 0.01f;
  }
  EXPECT_GE(waited, 0.49f);
  EXPECT_LT(waited, 1.01f);
  // The loop may already be up to 10 ms into the first step, so the scale can be off its peak by
  // 0.1 * 0.01 / 0.2 = 0.005, well within the tolerance of 0.02.
  tick(0.2f);
  EXPECT_NEAR(gift->getScale(), 1.1f, 0.02f);
  tick(0.2f);
  EXPECT_NEAR(gift->getScale(), 1.f, 0.02f);

  // Claimed meanwhile: the gift stays for as long as this panel is shown.
  Request::claimIllustratedReward(102000001);
  tick(1.f);
  EXPECT_NE(menu->panel()->getChildByName(uiMenu::kGift), nullptr);
}

}  // namespace
