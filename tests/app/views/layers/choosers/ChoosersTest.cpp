// The main screen's three game choosers off screen: the cold-palace list's
// order, taps, kept offset and road into the game; the weekly grids, their
// week checks, first-time help, the skill contest's item chooser; the panel
// keys across a game and back, and a rebuild that does not stack panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/layers/uiGameHelp.h"
#include "app/views/layers/uiSelectLG.h"
#include "app/views/layers/uiSelectWk.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/GameLog.h"
#include "support/MainScreenWorld.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Opens the cold-palace list and the two weekly grids on the main scene and follows a choice into
// the game and back. SetUp rewrites the level table so that order, flags and ids disagree, which
// shows whether a chooser really sorts and filters by its own columns. Three kinds of state are
// checked together: the open-panel keys in sMainPanels, the list offset in GlobalSwitch memory and
// the scene entries recorded in entered. The panel keys outlive a game, and through them the main
// scene reopens the chooser on return.
class Choosers : public testsupport::MainScreenWorld {
 protected:
  void SetUp() override {
    MainScreenWorld::SetUp();
    // Orders out of id order; mode 3 only in the weekly contest, mode 9 not
    // in it; the newcomer and the princess games in none.
    json rows = requesttest::defaultTables()["client_config/guankaIOS.json"];
    for (json& r : rows) {
      const int mode = r["gamemode"];
      // Pairs of mode and list order. Mode 2 comes before mode 0 and mode 14 before 12 and 13, so
      // sorting by id or mode would give a different list.
      const json order = {{0, 2}, {2, 1}, {3, 3}, {7, 4}, {9, 5}, {14, 6}, {12, 7}, {13, 8}};
      for (const auto& o : order)
        if (o[0] == mode) r["lgOrder"] = o[1];
      // The chained assignment clears all three flags at once, which takes these modes out of
      // every chooser.
      if (mode == 14 || mode == 12 || mode == 13) r["hasLenggong"] = r["hasWeekyNormal"] = r["hasWeekySkill"] = 0;
      if (mode == 3) r["hasLenggong"] = r["hasWeekySkill"] = 0;
      // Mode 9 stays in the cold palace and the skill contest, so the lists differ: 2, 0, 7, 9
      // there and 2, 0, 3, 7 in the normal weekly contest.
      if (mode == 9) r["hasWeekyNormal"] = 0;
    }
    // Set before the player starts, so the tests run on these orders and flags from the beginning.
    setTable("client_config/guankaIOS.json", rows);
    recordEntries();
    startPlayer();
    Toast::reset();
  }
  // Returns a plain pointer into the entered scene, or null if the view is not a main scene. It
  // must not be used after another scene is entered; running() finds the new one.
  sMainBase* enterMain() {
    auto view = app_->enterSceneWithOptionsDirectly("sMainEasy2");
    tick(0);
    return dynamic_cast<sMainBase*>(view.get());
  }
  // The main view may be the running scene itself or a child of it, so both places are looked at.
  // Null means that no main screen is showing.
  sMainBase* running() {
    engine::Node* scene = director().getRunningScene();
    if (auto* main = dynamic_cast<sMainBase*>(scene)) return main;
    for (const auto& c : scene->getChildren())
      if (auto* main = dynamic_cast<sMainBase*>(c.get())) return main;
    return nullptr;
  }
  void unlock(int mode) { Request::unlockGamemode(mode, true); }
  // Gives null when the name is absent, when it occurs more than once and when the node has
  // another type. A panel stacked on an old one therefore fails the test just as a missing one
  // does.
  template <class T>
  T* panel(engine::Node* main, const char* name) {
    auto all = main->findAllByName(name);
    return all.size() == 1 ? dynamic_cast<T*>(all.front()) : nullptr;
  }
  std::size_t count(engine::Node* main, const char* name) { return main->findAllByName(name).size(); }
  // The text of the lock toast on the running scene, or "".
  static std::string lockToast(engine::Node* node) {
    // A match at position 0 means that the label begins with the lock message; the name of the
    // mode follows it. The search goes depth first and returns the first such label.
    if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString().rfind("请先解锁", 0) == 0)
      return label->getString();
    for (const auto& c : node->getChildren())
      if (auto text = lockToast(c.get()); !text.empty()) return text;
    return "";
  }
  std::string toastText() { return lockToast(director().getRunningScene()); }
  void touch(engine::Vec2 at) {
    tick(0);
    // Beginning and ending the same touch id at one point makes a tap with no movement in it,
    // which a scrolling list could otherwise take as a drag.
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(7, at);
    d.handleTouchEnded(7, at);
  }
};

// ---- the cold palace ------------------------------------------------------

TEST_F(Choosers, TheColdPalaceListsItsModesByOrderTopDownAndTheTopEntryIsTheFirst) {
  unlock(2);
  auto* main = enterMain();
  main->onDisplayLenggong(true);
  tick(0);
  auto* lg = panel<uiSelectLG>(main, "uiSelectLG");
  ASSERT_NE(lg, nullptr);
  EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kDisplayLenggong));
  EXPECT_TRUE(sMainPanels::anyShowing());

  // Mode 3 is not flagged, 14, 12 and 13 neither: 2, 0, 7, 9 in that order.
  std::vector<int> modes;
  // The table counts its cells from the bottom, so the rows run against the indices: modes 2, 0,
  // 7, 9 sit in cells 3, 2, 1, 0. The other tests here pick their cells by this rule.
  for (const auto& row : lg->allConfs()) modes.push_back(row->gamemode());
  EXPECT_EQ(modes, (std::vector<int>{2, 0, 7, 9}));
  auto* tbl = lg->tbl();
  EXPECT_FLOAT_EQ(tbl->getContentSize().width, 720);
  EXPECT_FLOAT_EQ(tbl->getContentSize().height, 1280 * 0.72f);
  // Cell 3 is the top one and shows the open mode 2's picture; the locked
  // ones show the plate.
  ASSERT_NE(tbl->cellAtIndex(3), nullptr);
  EXPECT_EQ(tbl->cellAtIndex(3)->getName(), "huafei");
  EXPECT_NE(tbl->cellAtIndex(3)->getChildByName("sprUnlocked"), nullptr);
  EXPECT_NE(tbl->cellAtIndex(2)->getChildByName("sprLocked"), nullptr);

  // A real touch on the top cell selects mode 2 and enters its cold palace.
  const engine::Vec2 top = qv::ui::worldPositionAt(tbl->cellAtIndex(3), kvq::AP_CC);
  touch(top);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].name, "sGameLG");
  // The game receives the level's configuration row as its options. The level id is 101004000 plus
  // the mode, here 101004002.
  EXPECT_EQ(entered[0].options, (json{{"conf", CurUser->getGuankaByItemid(101004002)->conf->data()}}));
  // Entering a game stores the list offset in memory, so that the way back can restore it.
  EXPECT_TRUE(GlobalSwitch::getMem(uiSelectLG::kTableLastPos).is_object());
}

TEST_F(Choosers, ALockedColdPalaceEntryOnlyToastsAndKeepsNoOffset) {
  auto* main = enterMain();
  main->onDisplayLenggong(true);
  tick(0);
  auto* lg = panel<uiSelectLG>(main, "uiSelectLG");
  ASSERT_NE(lg, nullptr);
  // Calls the handler directly instead of touching the screen, so the result does not depend on
  // where the cell lies.
  lg->tableCellTouched(2);  // mode 0, locked
  tick(0);
  EXPECT_EQ(toastText(), "请先解锁名davuduzi");
  EXPECT_TRUE(entered.empty());
  // An offset is kept for the return from a game. A tap that enters none must leave nothing
  // behind, or a later opening would start in the wrong place.
  EXPECT_TRUE(GlobalSwitch::getMem(uiSelectLG::kTableLastPos).is_null());
  // Four rows give the cells 0 to 3; a larger index has to be ignored before it is used to look up
  // a row.
  lg->tableCellTouched(9);  // no such cell
  EXPECT_TRUE(entered.empty());
}

TEST_F(Choosers, BackFromAColdPalaceGameReopensTheListWhereItWasAndBackOnItClosesForGood) {
  unlock(9);
  testsupport::GameLog log(tmp_.path());
  auto* main = enterMain();
  main->onDisplayLenggong(true);
  tick(0);
  auto* lg = panel<uiSelectLG>(main, "uiSelectLG");
  ASSERT_NE(lg, nullptr);
  // The resting offset of a fresh list is the reference for the rest of the test: moved by 200,
  // restored after the game, and back to this value once the list has been closed.
  const float topY = lg->tbl()->getContentOffset().y;
  lg->tbl()->setContentOffset({0, topY + 200});
  lg->tableCellTouched(0);  // mode 9, the lowest cell
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].name, "sGameLG");
  EXPECT_EQ(GlobalSwitch::getMem(uiSelectLG::kTableLastPos)["y"], topY + 200);

  // The game's back enters the main scene again: the chooser reopens at the
  // kept offset, with no second page visit.
  app_->enterSceneWithOptions("sMainEasy2");
  tick(0);
  // The earlier pointers belong to the scene that was left, so the main scene and its panel are
  // looked up again.
  main = running();
  ASSERT_NE(main, nullptr);
  lg = panel<uiSelectLG>(main, "uiSelectLG");
  ASSERT_NE(lg, nullptr);
  EXPECT_FLOAT_EQ(lg->tbl()->getContentOffset().y, topY + 200);
  // Two openings but one visit: the one made by the return does not count.
  EXPECT_EQ(log.count("VisitPages"), 1);

  // Back: keys cleared, offset forgotten; the next opening starts at the top.
  auto* back = lg->getChildByName("btnBack");
  ASSERT_NE(back, nullptr);
  touch(qv::ui::worldPositionAt(back, kvq::AP_CC));
  EXPECT_EQ(main->getChildByName("uiSelectLG"), nullptr);
  // Clearing the key is what stops the chooser from coming back with the next main scene; removing
  // the node alone would not do it.
  EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kDisplayLenggong));
  EXPECT_FALSE(sMainPanels::anyShowing());
  EXPECT_TRUE(GlobalSwitch::getMem(uiSelectLG::kTableLastPos).is_null());
  main->onDisplayLenggong(true);
  tick(0);
  EXPECT_FLOAT_EQ(panel<uiSelectLG>(main, "uiSelectLG")->tbl()->getContentOffset().y, topY);
}

TEST_F(Choosers, ARebuildWhileAChooserIsOpenLeavesOneChooserOfEachKind) {
  auto* main = enterMain();
  main->onDisplayLenggong(true);
  main->onDisplayGameWkNormal(true);
  tick(0);
  // The refresh rebuilds the main scene while two panel keys are set. Each panel has to be
  // replaced and not added again, and count() tells a doubled panel from a lost one, where panel()
  // gives null for both.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  tick(0);
  EXPECT_EQ(count(main, "uiSelectLG"), 1u);
  EXPECT_EQ(count(main, "uiSelectWkNormal"), 1u);
}

// ---- the weekly contests ------------------------------------------------

json game(long long best) {
  // The smallest saved game these tests need: a best score to tell games apart, a fixed current
  // score and an empty board.
  return {{"bestscore", best}, {"curscore", 10}, {"layout", json::array()}, {"maxtile", json::object()}};
}

TEST_F(Choosers, TheWeeklyGridsListTheirOwnModesTwoAbreastInOrder) {
  // Modes 2 and 7 are open, so in the order 2, 0, 3, 7 the first and last cards carry their names
  // and the two between them read "locked".
  unlock(2);
  unlock(7);
  auto* main = enterMain();
  main->onDisplayGameWkNormal(true);
  tick(0);
  auto* wk = panel<uiSelectWk>(main, "uiSelectWkNormal");
  ASSERT_NE(wk, nullptr);
  EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kDisplayGameWkNormal));
  // 2, 0, 3, 7 (9 takes no part): two rows of two, open cards by name.
  ASSERT_NE(wk->grid(), nullptr);
  const auto& cards = wk->grid()->getChildren();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0]->getName(), "huafei");
  EXPECT_EQ(cards[1]->getName(), "locked");
  EXPECT_EQ(cards[2]->getName(), "locked");
  EXPECT_EQ(cards[3]->getName(), "huanghou");
  // Positions grow upwards, so the first row has the larger y. Cards 0 and 1 share a row and run
  // left to right, and card 2 begins the next one.
  EXPECT_GT(cards[0]->getPositionY(), cards[2]->getPositionY());
  EXPECT_FLOAT_EQ(cards[0]->getPositionY(), cards[1]->getPositionY());
  EXPECT_LT(cards[0]->getPositionX(), cards[1]->getPositionX());
  // A cell is the card plus 50 of spacing. Four cards in pairs fill two rows, so a height of three
  // cells would mean a blank row.
  const float cellH = cards[0]->getContentSize().height + 50;
  EXPECT_FLOAT_EQ(wk->grid()->getContentSize().height, 2 * cellH) << "no empty row below the cards";
  auto* name = dynamic_cast<engine::Label*>(cards[0]->getChildByName("lblName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "名huafei");
  EXPECT_EQ(cards[0]->getChildByName("candle"), nullptr) << "the weekly contest has no candles";
  EXPECT_NE(cards[1]->getChildByName("weijiesuo"), nullptr);
  EXPECT_FLOAT_EQ(wk->scroll()->getContentSize().height, 1280 * 0.75f);

  // The skill contest: 2, 0, 7, 9; its open cards carry halo, fireflies and
  // two candles, over the night sky.
  main->onDisplayGameWkSkill(true);
  tick(0);
  auto* skill = panel<uiSelectWk>(main, "uiSelectWkSkill");
  ASSERT_NE(skill, nullptr);
  // Here mode 7 moves up to the third place, because mode 3 takes no part, and the locked mode 9
  // comes last.
  const auto& sc = skill->grid()->getChildren();
  ASSERT_EQ(sc.size(), 4u);
  EXPECT_EQ(sc[2]->getName(), "huanghou");
  EXPECT_EQ(sc[3]->getName(), "locked");
  EXPECT_NE(sc[0]->getChildByName("guangyun"), nullptr);
  EXPECT_NE(sc[0]->getChildByName("fireflies"), nullptr);
  EXPECT_EQ(sc[0]->findAllByName("candle").size(), 2u);
  EXPECT_NE(skill->getChildByName("yekong"), nullptr);
}

TEST_F(Choosers, TheWeeklyHelpShowsItselfOnceEverAndTheSkillHelpNever) {
  auto* main = enterMain();
  // Held in a std::function because the lambda calls itself. It counts by type from the running
  // scene down, so a help dialog is found wherever it was attached.
  std::function<std::size_t(engine::Node*)> countHelps = [&](engine::Node* n) {
    std::size_t k = dynamic_cast<uiGameHelp*>(n) ? 1 : 0;
    for (const auto& c : n->getChildren()) k += countHelps(c.get());
    return k;
  };
  auto helps = [&] { return countHelps(director().getRunningScene()); };
  main->onDisplayGameWkSkill(true);
  tick(0);
  EXPECT_EQ(helps(), 0u);
  main->onDisplayGameWkNormal(true);
  tick(0);
  EXPECT_EQ(helps(), 1u);
  // The switch that records the first showing is named after the panel. The skill contest writes
  // none, since its help does not open by itself.
  EXPECT_EQ(GlobalSwitch::get("kFirstTimeGameHelprankWkNormal"), true);
  EXPECT_TRUE(GlobalSwitch::get("kFirstTimeGameHelprankWkSkill").is_null());
  // Reopened by a rebuild: no second help by itself.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  tick(0);
  // The help from the first opening is still on screen, so one is the right count: the rebuild
  // neither removed it nor added another.
  EXPECT_EQ(helps(), 1u);
}

TEST_F(Choosers, OpeningAWeeklyPanelResetsLastWeeksGamesOfOpenLevelsOnly) {
  // The clock is set before the saves, so that they fall in the old week. A day later the week has
  // turned, and both saved games are out of date when the panel opens.
  setNow(requesttest::localMillis(2026, 12, 18, 20));  // a Friday
  unlock(0);
  Request::saveGameDataWkSkill(101004000, game(200));
  Request::saveDaojusWk(101004000, json{{"101001002", 1}});
  Request::saveGameDataWkSkill(101004002, game(300));  // mode 2 stays locked
  advance(86400.0);                                    // Saturday: a new week
  auto* main = enterMain();
  main->onDisplayGameWkSkill(true);
  tick(0);
  auto level0 = CurUser->getGuankaByItemid(101004000);
  // The reset is checked in three places: the level asks for a new game, its carried items are
  // gone from memory, and the stored row holds an empty object.
  EXPECT_TRUE(level0->newGameWkSkillRequired());
  EXPECT_TRUE(level0->getDaojusWk().empty());
  EXPECT_EQ(guankaRow(0)["daojusWkSkill"], "{}");
  // This level has a game from last week as well, but opening the panel passes it over because its
  // mode is locked.
  EXPECT_FALSE(CurUser->getGuankaByItemid(101004002)->newGameWkSkillRequired()) << "a locked level is not touched";

  // A tap asks for the item to carry; dismissing it leaves the player here.
  auto* skill = panel<uiSelectWk>(main, "uiSelectWkSkill");
  skill->onClick(CurUser->getGuankaByItemid(101004000));
  tick(0);
  auto* chooser = panel<uiBeforePlayWkSkill>(main, "uiBeforePlayWkSkill");
  ASSERT_NE(chooser, nullptr);
  chooser->onDismiss();
  tick(0);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(main->getChildByName("uiBeforePlayWkSkill"), nullptr);
  // Dismissing closes the item chooser alone; the weekly panel under it stays and can be clicked
  // again.
  EXPECT_NE(main->getChildByName("uiSelectWkSkill"), nullptr);

  // Confirming with no item enters the game with the level's row.
  skill->onClick(CurUser->getGuankaByItemid(101004000));
  tick(0);
  // No item was picked before the start, so the options hold the configuration row and nothing
  // about an item.
  panel<uiBeforePlayWkSkill>(main, "uiBeforePlayWkSkill")->onStartTapped();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].name, "sGameWkSkill");
  EXPECT_EQ(entered[0].options, (json{{"conf", CurUser->getGuankaByItemid(101004000)->conf->data()}}));
  // The key stays set while the game runs, which is what lets the main scene reopen this panel
  // afterwards.
  EXPECT_TRUE(sMainPanels::isOpen(sMainPanels::kDisplayGameWkSkill));
}

TEST_F(Choosers, AWeeklySkillGameOfThisWeekIsEnteredWithoutTheItemChooser) {
  setNow(requesttest::localMillis(2026, 12, 16, 20));  // a Wednesday
  unlock(7);
  Request::saveGameDataWkSkill(101004007, game(50));
  // One hour later on the same Wednesday is still the same week, so the saved game stays valid and
  // there is no new item to choose.
  advance(3600.0);
  auto* main = enterMain();
  main->onDisplayGameWkSkill(true);
  tick(0);
  ASSERT_FALSE(CurUser->getGuankaByItemid(101004007)->newGameWkSkillRequired());
  panel<uiSelectWk>(main, "uiSelectWkSkill")->onClick(CurUser->getGuankaByItemid(101004007));
  EXPECT_EQ(main->getChildByName("uiBeforePlayWkSkill"), nullptr);
  ASSERT_EQ(entered.size(), 1u);
  // Mode 7 has a game scene of its own, where mode 0 enters the general sGameWkSkill.
  EXPECT_EQ(entered[0].name, "sGameHuanghouWkSkill");
}

TEST_F(Choosers, ALockedWeeklyCardToastsAndBackFromAGameReopensThePanelUntilItsBack) {
  unlock(0);
  testsupport::GameLog log(tmp_.path());
  auto* main = enterMain();
  main->onDisplayGameWkNormal(true);
  tick(0);
  auto* wk = panel<uiSelectWk>(main, "uiSelectWkNormal");
  // Mode 3 is listed in this contest but was not unlocked, so the click ends in a toast and no
  // scene is entered.
  wk->onClick(CurUser->getGuankaByItemid(101004003));
  tick(0);
  EXPECT_EQ(toastText(), "请先解锁名meizhuang");
  EXPECT_TRUE(entered.empty());
  wk->onClick(CurUser->getGuankaByItemid(101004000));
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].name, "sGameWkNormal");

  app_->enterSceneWithOptions("sMainEasy2");
  tick(0);
  // The panel pointer is out of date too, so both are fetched again from the scene now running.
  main = running();
  ASSERT_NE(main, nullptr);
  wk = panel<uiSelectWk>(main, "uiSelectWkNormal");
  ASSERT_NE(wk, nullptr);
  EXPECT_EQ(log.count("VisitPages"), 1) << "no page visit on the reopening";
  wk->onQuit();
  EXPECT_EQ(main->getChildByName("uiSelectWkNormal"), nullptr);
  EXPECT_FALSE(sMainPanels::isOpen(sMainPanels::kDisplayGameWkNormal));
  // Closing the panel writes its key to the log once; going into the game and coming back wrote no
  // such line.
  EXPECT_EQ(log.count("--kDisplayGameWkNormal"), 1);
}

TEST_F(Choosers, AContestWithNoListedModeShowsItsFrameAndAWayBack) {
  json rows = requesttest::defaultTables()["client_config/guankaIOS.json"];
  // Starts again from the default rows and replaces the table made in SetUp, so no mode at all is
  // left for this contest.
  for (json& r : rows) r["hasWeekyNormal"] = 0;
  setTable("client_config/guankaIOS.json", rows);
  auto* main = enterMain();
  main->onDisplayGameWkNormal(false);
  tick(0);
  auto* wk = panel<uiSelectWk>(main, "uiSelectWkNormal");
  ASSERT_NE(wk, nullptr);
  // With nothing to list no grid is built, so grid() is null and has to be checked before use. The
  // title and the back button do not depend on it.
  EXPECT_EQ(wk->grid(), nullptr);
  EXPECT_NE(wk->getChildByName("btnBack"), nullptr);
  EXPECT_NE(wk->getChildByName("lblTitle"), nullptr);
}

}  // namespace
