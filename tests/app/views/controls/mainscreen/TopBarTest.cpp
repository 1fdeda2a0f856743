// The main screen's top area headless: the lantern row and the shop button,
// the leaderboard chooser and its key, the menu with each of its entries
// opened and closed again, the keys that reopen the menu, and the menu
// lantern's corner mark.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/configs/kvq.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/screens/mTopBar.h"
#include "app/model/screens/mMainMenuEntries.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/mainTopMenus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiAbout.h"
#include "app/views/layers/uiChangeMainSceneConfirm.h"
#include "app/views/layers/uiChooseMainSceneStyle.h"
#include "app/views/layers/uiMenu.h"
#include "app/views/layers/uiPrivacy.h"
#include "app/views/layers/uiRankSelect.h"
#include "app/views/layers/uiSetting.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "tests/app/views/controls/mainscreen/MainLifeWorld.h"

namespace {

using mainlifetest::MainLifeWorld;

// Works the top area as a player would: helpers find a lantern on the running main scene, tap it,
// and look for the dialogs that appear on the scene or on the main view. Two things are followed
// throughout, what is on screen and the open keys in sMainPanels, because a key left set makes the
// next build of the main screen open that panel again. Builds come from entering the scene or from
// EVT_REFRESH_SMAIN and replace the top area, so the helpers look nodes up anew at every call.
// Tests that walk through several entries must end each one with the menu closed and its key
// clear.
class TopBar : public MainLifeWorld {
 protected:
  // Needs a main scene on screen, since running() is used unchecked. The result is good only until
  // the next rebuild or scene change.
  engine::Node* lanterns() { return running()->uitop()->getChildByName("lanterns"); }
  engine::Node* lantern(const char* name) { return lanterns()->getChildByName(name); }
  // Ticks until the running scene is called `name` (the loading layers take
  // a few frames).
  bool waitFor(const std::string& name) {
    // Gives up after 200 rounds of 0.05 s, 10 s of simulated time, so a scene that never comes
    // yields false and not an endless loop. Pending texture loads are waited for in every round
    // because simulated time does not hurry them.
    for (int i = 0; i < 200 && director().getRunningScene()->getName() != name; ++i) {
      engine::TextureCache::getInstance()->waitForPendingLoads();
      tick(0.05f);
    }
    tick(0);
    return director().getRunningScene()->getName() == name;
  }
  uiMenu* menu() {
    // The last panel found is taken, and nullptr means that no menu is open. Tests that care about
    // a second menu count shown<uiMenu>() instead.
    auto menus = shown<uiMenu>();
    return menus.empty() ? nullptr : menus.back();
  }
  uiMenu* openMenu() {
    tap(lantern("btnMenu"));
    return menu();
  }
  void closeMenu() {
    // Without this check a menu that never opened would pass as closed. The tap on the backdrop is
    // a true quit, which clears the menu's open key, unlike closing by choosing an entry.
    ASSERT_NE(menu(), nullptr);
    tapAt({10, 10});  // the backdrop
    EXPECT_EQ(menu(), nullptr);
  }
  // The main screen stands whole: map, top area with its rows, figures.
  void expectIntact(const std::string& when) {
    // Asks for the running main scene afresh, as the one entered at the start of a test may have
    // been replaced by now.
    sMainBase* main = running();
    ASSERT_NE(main, nullptr) << when;
    EXPECT_NE(main->sv(), nullptr) << when;
    EXPECT_NE(main->mainUi(), nullptr) << when;
    ASSERT_NE(main->uitop(), nullptr) << when;
    EXPECT_NE(main->uitop()->getChildByName("lanterns"), nullptr) << when;
    EXPECT_NE(main->uitop()->getChildByName("shopRow"), nullptr) << when;
    // The figures of the open buildings (a locked frame goes with its own).
    EXPECT_EQ(main->resultUi().all("btnNpc").size(), main->mainUi()->findAllByName("btnNpc").size()) << when;
    // Equal counts alone would also hold with no figures at all, so at least one is required.
    EXPECT_FALSE(main->resultUi().all("btnNpc").empty()) << when;
  }
  static std::string image(engine::Node* button) {
    // Gives a readable marker instead of failing when there is no button or picture: the searches
    // in the result then miss, and the failure message shows why.
    auto* b = dynamic_cast<engine::ui::Button*>(button);
    if (!b || !b->getRendererNormal() || !b->getRendererNormal()->getTexture()) return "<none>";
    return b->getRendererNormal()->getTexture()->getPath();
  }
};

// The row is measured by its gaps and its lower edges, then by its corners in world space, on a
// screen 1280 high whose top area takes the upper 350.
TEST_F(TopBar, FourLanternsStandInARowAtTheTopAndTheShopButtonBelowThem) {
  mPlayerSettings::setMainScene("sMainEasy2");
  auto* main = enter("sMainEasy2");
  engine::Node* top = main->uitop();
  engine::Node* row = lanterns();
  ASSERT_NE(row, nullptr);
  const auto& items = row->getChildren();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->getName(), "uiBtnCheckin");
  EXPECT_EQ(items[1]->getName(), "uiBtnMail");
  EXPECT_EQ(items[2]->getName(), "btnRank");
  EXPECT_EQ(items[3]->getName(), "btnMenu");
  for (std::size_t i = 1; i < items.size(); ++i) {
    // The gap is from the right edge of one lantern to the left edge of the next, so it does not
    // depend on their widths or anchors.
    const float gap = items[i]->getBoundingBox().getMinX() - items[i - 1]->getBoundingBox().getMaxX();
    EXPECT_NEAR(gap, 20, 0.01f) << i;
    EXPECT_NEAR(items[i]->getBoundingBox().getMinY(), items[0]->getBoundingBox().getMinY(), 0.01f) << i;
  }
  // The row's top centre on the top area's top centre, the area on the screen's top edge.
  EXPECT_NEAR(qv::ui::worldPositionAt(row, kvq::AP_TC).x, qv::ui::worldPositionAt(top, kvq::AP_TC).x, 0.01f);
  EXPECT_NEAR(qv::ui::worldPositionAt(row, kvq::AP_TC).y, 1280, 0.01f);
  EXPECT_NEAR(qv::ui::worldPositionAt(top, kvq::AP_BC).y, 1280 - 350, 0.01f);
  for (const char* name : {"btnRank", "btnMenu"}) {
    engine::Node* l = lantern(name);
    EXPECT_NE(image(l).find("levelui/denglong1"), std::string::npos) << name << " " << image(l);
    engine::Node* caption = l->getChildByName(name == std::string("btnRank") ? "btn_paihang" : "btn_caidan");
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_NEAR(caption->getPositionX(), l->getContentSize().width / 2, 0.01f);
    EXPECT_NEAR(caption->getPositionY(), 68, 0.01f);
  }
  // The shop row 50 px in from the area's bottom-left corner.
  engine::Node* shopRow = top->getChildByName("shopRow");
  const engine::Vec2 bl = qv::ui::worldPositionAt(shopRow, kvq::AP_BL);
  EXPECT_NEAR(bl.x, 50, 0.01f);
  // The area's lower edge is at 1280 - 350 = 930, so the shop row begins at 980.
  EXPECT_NEAR(bl.y, 1280 - 350 + 50, 0.01f);
  engine::Node* shop = shopRow->getChildByName("btnShop");
  ASSERT_NE(shop, nullptr);
  auto* caption = dynamic_cast<engine::Label*>(shop->getChildByName("caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), "买买买");
  EXPECT_NEAR(qv::ui::worldPositionAt(caption, kvq::AP_TC).y,
              qv::ui::worldPositionAt(shop, kvq::AP_BC).y - mTopBar::kShopCaptionGap, 0.01f);

  // Stored the rich style: the rich lanterns at the next build.
  mPlayerSettings::setMainScene("sMainEasy");
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  // The ending belongs to the search: without it the light style's denglong1 would match as well.
  EXPECT_NE(image(lantern("btnRank")).find("levelui/denglong.png"), std::string::npos) << image(lantern("btnRank"));
}

TEST_F(TopBar, TheLeaderboardChooserOpensWithItsKeyAndIsOpenAgainAfterABoardWasVisited) {
  auto* main = enter();
  std::vector<std::string> pages;
  // Replaces the page report on this one main view, so the test sees which page the tap reports.
  main->setOwnMember(
      "umRecordPageClicks",
      qv::makeMethod(std::function<void(std::string)>([&pages](std::string page) { pages.push_back(page); })));
  tap(lantern("btnRank"));
  ASSERT_EQ(shown<uiRankSelect>().size(), 1u);
  EXPECT_EQ(shown<uiRankSelect>()[0]->getLocalZOrder(), mainTopMenus::kDialogZ);
  // The key is set as soon as the chooser opens, and it is what brings the chooser back after the
  // visit to a board.
  EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kMainOpenRank));
  EXPECT_TRUE(sMainPanels::anyShowing());
  EXPECT_EQ(pages, std::vector<std::string>{"RankMenu"});

  // Leaves the main screen with the chooser still open, so its key stays set; closing it first
  // would clear the key.
  shown<uiRankSelect>()[0]->onCellTouched(2);  // the normal board
  ASSERT_TRUE(waitFor("sRankSummary"));
  enterMainScene(app_.get(), "TopBarTest");
  ASSERT_TRUE(waitFor("sMainEasy2"));
  ASSERT_EQ(shown<uiRankSelect>().size(), 1u) << "open again on return";
  expectIntact("back from the leaderboard");

  // The key is still set during this rebuild, so the build has to notice the chooser that is
  // already there.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(shown<uiRankSelect>().size(), 1u) << "no second chooser over the first";
  // Going back is the chooser's own close: it removes the dialog and clears the key, and with that
  // no panel counts as showing.
  shown<uiRankSelect>()[0]->onBack();
  EXPECT_TRUE(shown<uiRankSelect>().empty());
  EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kMainOpenRank));
  EXPECT_FALSE(sMainPanels::anyShowing());
}

TEST_F(TopBar, EveryMenuEntryOpensAndClosesAgainAndTheMainScreenStaysWhole) {
  // Both optional entries are switched on, which makes the eleven kinds listed below; with them
  // off the menu holds nine.
  mPlayerSettings::enableAchievement(true);
  mPlayerSettings::enableOldEnding(true);
  enter();
  // The ways an entry can end. Dialog opens over the main screen, and closing it brings a fresh
  // menu. Leaves goes to another scene, and the menu's key reopens it when the main screen is
  // entered again. The two Pushes kinds put a scene on top and return by popping it, with or
  // without the menu. Toast only shows a text. The target is the name of the dialog or scene, or
  // the text of the toast.
  enum class Then { Dialog, Leaves, Pushes, PushesAndReopens, Toast };
  struct Case {
    int kind;
    Then then;
    const char* target;
  };
  const Case cases[] = {
      {uiMenu::mtEnding, Then::PushesAndReopens, "sEnding"},
      {uiMenu::mtSetting, Then::Dialog, "uiSetting"},
      {uiMenu::mtAchieve, Then::Leaves, "sAchievements"},
      {uiMenu::mtAbout, Then::Dialog, "uiAbout"},
      {uiMenu::mtIllustrated, Then::Leaves, "sIllustratedMenu"},
      {uiMenu::mtGiftExchange, Then::Toast, mainTopMenus::kGiftCodeUnavailable},
      {uiMenu::mtOldEnding, Then::PushesAndReopens, "sEndingOld"},
      {uiMenu::mtNotice, Then::Toast, "请小主稍等，公告这就来"},
      {uiMenu::mtShop, Then::Pushes, "sShop"},
      {uiMenu::mtMainSceneStyle, Then::Dialog, "uiChooseMainSceneStyle"},
      {uiMenu::mtPrivacy, Then::Dialog, "uiPrivacy"},
  };
  // Ties the table to the real list: an entry added to the menu without a case here stops the
  // test. The order must match too, since row n is opened with entry button n.
  ASSERT_EQ(std::size(cases), mMainMenuEntries::entries(true, true).size());
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    const std::string what = "entry " + std::to_string(c.kind);
    Toast::reset();
    uiMenu* m = openMenu();
    ASSERT_NE(m, nullptr) << what;
    ASSERT_EQ(m->menus().size(), std::size(cases));
    ASSERT_EQ(m->menus()[n].kind, c.kind);
    tap(m->entryButton(n));
    EXPECT_EQ(shown<uiMenu>().size(), 0u) << what << ": the panel closed";
    switch (c.then) {
      case Then::Dialog: {
        QVView* dialog = nullptr;
        // The three dialog kinds are closed through different types, so the dialog is first found
        // by its name among all views shown.
        for (auto* v : shown<QVView>())
          if (v->getName() == c.target) dialog = v;
        ASSERT_NE(dialog, nullptr) << what;
        EXPECT_EQ(dialog->getLocalZOrder(), mainTopMenus::kDialogZ);
        // The key is clear while the dialog is open, so the fresh menu that follows comes from the
        // dialog's close and not from a rebuild.
        EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu)) << what;
        // Closing removes the dialog: it is not touched afterwards.
        if (auto* s = dynamic_cast<uiSetting*>(dialog))
          s->onQuit();
        else if (auto* r = dynamic_cast<uiReadingPanel*>(dialog))
          r->onQuit();
        else if (auto* c = dynamic_cast<uiChooseMainSceneStyle*>(dialog))
          c->onQuit();
        dialog = nullptr;
        tick(0);
        EXPECT_NE(menu(), nullptr) << what << ": a fresh menu after the dialog";
        closeMenu();
        break;
      }
      case Then::Leaves:
        ASSERT_TRUE(waitFor(c.target)) << what;
        // The menu was opened by a tap, which sets no key by itself; choosing this kind of entry
        // sets it, and the new main screen reads it.
        EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu)) << what;
        enterMainScene(app_.get(), "TopBarTest");
        ASSERT_TRUE(waitFor("sMainEasy2")) << what;
        EXPECT_NE(menu(), nullptr) << what << ": the menu is open again on return";
        EXPECT_TRUE(sMainPanels::anyShowing()) << what << ": so no guide, notice or check-in";
        closeMenu();
        break;
      case Then::PushesAndReopens:
        ASSERT_TRUE(waitFor(c.target)) << what;
        EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu)) << what;
        // The main screen was kept beneath the pushed scene, so popping is enough to get back to
        // it; the case above had to enter a new one.
        director().popScene();
        ASSERT_TRUE(waitFor("sMainEasy2")) << what;
        EXPECT_NE(menu(), nullptr) << what << ": the menu is open again on return";
        closeMenu();
        break;
      case Then::Pushes:
        ASSERT_TRUE(waitFor(c.target)) << what;
        director().popScene();
        ASSERT_TRUE(waitFor("sMainEasy2")) << what;
        EXPECT_EQ(menu(), nullptr) << what << ": the shop leaves no mark";
        break;
      case Then::Toast: {
        const auto all = texts(director().getRunningScene());
        EXPECT_NE(std::find(all.begin(), all.end(), c.target), all.end()) << what;
        break;
      }
    }
    // Holds after every kind of entry, and the next round depends on it: a key left set could open
    // a menu that the round did not ask for.
    EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu)) << what;
    EXPECT_FALSE(sMainPanels::anyShowing()) << what;
    expectIntact(what);
  }
}

TEST_F(TopBar, ChoosingTheOtherStyleEntersItAndItsLanternsWithoutTheMenu) {
  mPlayerSettings::setMainScene("sMainEasy2");
  Request::syncItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 1000}}}));
  enter("sMainEasy2");
  uiMenu* m = openMenu();
  // Finds the entry by its kind, because its place depends on which optional entries are on. The
  // same index serves menus() and entryButton(). The search has no end check, so the kind must be
  // in the menu.
  std::size_t style = 0;
  while (m->menus()[style].kind != uiMenu::mtMainSceneStyle) ++style;
  tap(m->entryButton(style));
  auto choosers = shown<uiChooseMainSceneStyle>();
  ASSERT_EQ(choosers.size(), 1u);
  uiChooseMainSceneStyle* chooser = choosers[0];
  tap(chooser->preview("sMainEasy"));
  // The first confirm does not change the style yet, it brings up a confirmation; only the confirm
  // button of that second dialog leads to the other scene.
  tap(chooser->btnConfirm());
  ASSERT_NE(chooser->confirmation(), nullptr);
  tick(0.15f);
  tap(chooser->confirmation()->btnConfirm());
  ASSERT_TRUE(waitFor("sMainEasy"));
  // The style entered is also kept in memory under this name, beside the stored setting.
  EXPECT_EQ(GlobalSwitch::getMem("WhichMain"), "sMainEasy");
  EXPECT_EQ(menu(), nullptr) << "no key was set: the menu stays closed in the new style";
  EXPECT_NE(image(lantern("btnMenu")).find("levelui/denglong.png"), std::string::npos);
  expectIntact("after the change of style");
}

TEST_F(TopBar, AReopenedMenuStaysMarkedUntilItsOwnCloseAndHoldsNineEntriesWithTheSettingsOff) {
  mPlayerSettings::enableAchievement(false);
  mPlayerSettings::enableOldEnding(false);
  // Set before the screen is entered, because the key is read while the screen is built.
  sMainPanels::open(sMainPanels::kMainOpenMenu);
  enter();
  ASSERT_NE(menu(), nullptr) << "reopened by its key";
  EXPECT_EQ(menu()->menus().size(), 9u);
  // The gift-code entry closes the panel but leaves the mark.
  std::size_t gift = 0;
  while (menu()->menus()[gift].kind != uiMenu::mtGiftExchange) ++gift;
  // Choosing closes the panel without a quit, so a key that was set earlier survives. In a menu
  // opened by a tap the same entry leaves no key, as there was none before.
  tap(menu()->entryButton(gift));
  EXPECT_EQ(menu(), nullptr);
  EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu));
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  ASSERT_NE(menu(), nullptr) << "open again at the next rebuild";
  // The key is set and the menu is open: the rebuild must neither close it nor add another.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(shown<uiMenu>().size(), 1u) << "a rebuild keeps the open menu and adds no second one";
  // A tap on the backdrop quits the menu and clears its key, so the rebuild after it brings no
  // menu.
  closeMenu();
  EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kMainOpenMenu));
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(menu(), nullptr);
}

TEST_F(TopBar, TheMenuLanternsMarkFollowsTheRewardAtBuildAndTheUnreadEvent) {
  enter();
  EXPECT_EQ(lantern("btnMenu")->getChildByName("tishi"), nullptr);
  // Creates a reward waiting to be claimed. It is never claimed in this test, so every later build
  // puts the mark on by itself.
  Request::unlockCharIllustrated(102000001);
  EXPECT_EQ(lantern("btnMenu")->getChildByName("tishi"), nullptr) << "only a build looks at the rewards";
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  // Fetched after the rebuild, since the lantern checked above went with the old top area.
  engine::Node* btn = lantern("btnMenu");
  engine::Node* mark = btn->getChildByName("tishi");
  ASSERT_NE(mark, nullptr);
  EXPECT_NEAR(mark->getPositionX(), btn->getContentSize().width * 0.8f + mTopBar::kMarkDX, 0.01f);
  EXPECT_NEAR(mark->getPositionY(), btn->getContentSize().height * 0.8f - 30, 0.01f);
  EXPECT_EQ(mark->getAnchorPoint(), kvq::AP_CC);
  // The pulse takes half a second up to 1.2 and half a second back to 1.
  tick(0.5f);
  EXPECT_NEAR(mark->getScale(), 1.2f, 0.01f);
  tick(0.5f);
  EXPECT_NEAR(mark->getScale(), 1.f, 0.01f);

  // The event overrides what the build found: false removes the mark although the reward still
  // waits, and true puts it back without a rebuild.
  uifunc::dispatchEvent(kvq::EVT_MAINMENU_UNREAD_MARK, nlohmann::json(false));
  EXPECT_EQ(btn->getChildByName("tishi"), nullptr);
  uifunc::dispatchEvent(kvq::EVT_MAINMENU_UNREAD_MARK, nlohmann::json(true));
  EXPECT_NE(btn->getChildByName("tishi"), nullptr);
  // A rebuild: only the new lantern hears the event.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  // The new lantern already has its mark from the build, so this also shows that a repeated true
  // adds no second one.
  uifunc::dispatchEvent(kvq::EVT_MAINMENU_UNREAD_MARK, nlohmann::json(true));
  std::size_t marks = 0;
  // Searches the whole scene and not just the new lantern, so a mark put on a leftover lantern
  // would be counted too. The parent's name is compared because other nodes may carry a child of
  // the same name.
  std::function<void(engine::Node*)> count = [&](engine::Node* n) {
    if (n->getName() == "tishi" && n->getParent()->getName() == "btnMenu") ++marks;
    for (const auto& c : n->getChildren()) count(c.get());
  };
  count(director().getRunningScene());
  EXPECT_EQ(marks, 1u);
}

}  // namespace

namespace {

TEST_F(TopBar, AMainSceneWithItsOwnHandlerForAnEntryHasItRunInstead) {
  auto* main = enter();
  int own = 0;
  // The handler is looked up by name on the main view when the entry is chosen. Setting it after
  // the screen was built but before the tap is therefore early enough.
  main->setOwnMember("onDisplayGuanyu", qv::makeMethod(std::function<void()>([&own] { ++own; })));
  uiMenu* m = openMenu();
  std::size_t about = 0;
  while (m->menus()[about].kind != uiMenu::mtAbout) ++about;
  tap(m->entryButton(about));
  // The own handler runs once and takes the place of the built-in dialog, while the menu panel
  // closes as for any other choice.
  EXPECT_EQ(own, 1);
  EXPECT_TRUE(shown<uiAbout>().empty());
  EXPECT_EQ(menu(), nullptr);
}

TEST_F(TopBar, TheMenuEnteredAloneByNameGoesBackToTheMainSceneWhenClosed) {
  // Both the stored style and the one kept in memory name the same scene, so the return leads to
  // sMainEasy2 whichever of them is asked.
  mPlayerSettings::setMainScene("sMainEasy2");
  GlobalSwitch::setMem("WhichMain", "sMainEasy2");
  auto view = app_->enterSceneWithOptionsDirectly("uiMenu");
  tick(0);
  auto* alone = dynamic_cast<uiMenu*>(view.get());
  ASSERT_NE(alone, nullptr);
  // Shown without a single entry, so the tap in the middle can only close it. There is no main
  // screen beneath, and closing has to enter one.
  alone->show();
  tapAt({360, 640});
  EXPECT_TRUE(waitFor("sMainEasy2"));
  expectIntact("after the lone menu");
}

}  // namespace
