// The other swipe scenes off screen: each mode's scene with its model and
// game type, the obstacle counter of mode 13, the weekly games (stale saved
// games, carried items, the restart through the item chooser), the prince's
// gold and its game over, and the cold palace's moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame10.h"
#include "app/model/boards/mGame12.h"
#include "app/model/boards/mGame13.h"
#include "app/model/boards/mGame6.h"
#include "app/model/boards/mGameLG.h"
#include "app/model/boards/mGameThrees.h"
#include "app/model/boards/mTileZhangai1.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "app/views/layers/uiGameOverHuangzi.h"
#include "app/views/layers/uiGameOverLG.h"
#include "app/views/plugins/pluginTileZhangai1.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame10.h"
#include "app/views/scenes/play/sGame10WkNormal.h"
#include "app/views/scenes/play/sGame10WkSkill.h"
#include "app/views/scenes/play/sGame12.h"
#include "app/views/scenes/play/sGame13.h"
#include "app/views/scenes/play/sGame2.h"
#include "app/views/scenes/play/sGame5.h"
#include "app/views/scenes/play/sGame6.h"
#include "app/views/scenes/play/sGame9.h"
#include "app/views/scenes/play/sGameLG.h"
#include "app/views/scenes/play/sGameWkNormal.h"
#include "app/views/scenes/play/sGameWkSkill.h"
#include "app/views/scenes/play/uiGame.h"
#include "app/views/scenes/play/uiGame10.h"
#include "app/views/scenes/play/uiGame13.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/RichText.h"
#include "support/RequestTestSupport.h"
#include "support/SavedGameLayout.h"

namespace {

using nlohmann::json;

// Runs each swipe scene on a simulated clock and compares its model, its labels and the events it
// raises. A test that needs a certain board stores it through Request first, since the scene reads
// its saved game while it is being entered. enter() then replaces the running scene, and tick()
// moves time on so that animations and delayed dialogs can finish. The current scene is held in
// one shared field that the lookup helpers read, so they need an entered scene. Events show up in
// seenOf() only if the test called listen() before they were raised.
class SwipeModeScenesTest : public requesttest::RequestWorld {
 public:
  // The clock is fixed before anything is stored, which lets a test place a save in an earlier
  // week by moving it. The level table is complete before the player is registered and before a
  // scene looks its row up. The scene links are global, so they are reset here as well as in
  // TearDown, and no test inherits another's.
  void SetUp() override {
    RequestWorld::SetUp();
    setNow(requesttest::localMillis(2026, 3, 11));
    // The world's levels, and those of modes 1, 5, 6 and 10 made after mode 3's.
    auto levels = requesttest::defaultTables()["client_config/guankaIOS.json"];
    // Mode 3's row serves as the template. It is copied out and the loop ended before any
    // push_back, which would invalidate the iterators of the array being walked.
    json base;
    for (const auto& row : levels)
      if (row["gamemode"] == 3) base = row;
    // The copies differ from the template in id, mode and word only. The id is the base number
    // plus the mode, so mode 10 gets 101004010, the same sum the tests use when they store a saved
    // game.
    for (auto [mode, word] : {std::pair{1, "one"}, {5, "five"}, {6, "six"}, {10, "yelanyi"}}) {
      json row = base;
      row["id"] = 101004000 + mode;
      row["gamemode"] = mode;
      row["ename"] = word;
      levels.push_back(row);
    }
    setTable("client_config/guankaIOS.json", levels);
    registerPlayer();
    GameSceneLinks::resetAll();
  }
  // The scene goes first, while the links and the world it was built on still exist.
  void TearDown() override {
    leave();
    GameSceneLinks::resetAll();
    RequestWorld::TearDown();
  }
  // Does nothing when no scene was entered, so TearDown can call it after any test. The fixture's
  // reference is dropped here, so a reference returned by an earlier enter() must not be used
  // afterwards.
  void leave() {
    if (!scene) return;
    leaveScene();
    scene.reset();
  }

  // A saved game of the mode: rows of keys (0: empty), top row first.
  json saved(int mode, const std::vector<std::vector<int>>& keys, long long score = 0) {
    return testsupport::savedGame(mode, keys, score);
  }

  // Leaves the previous scene before building the next, so two are never live at once. The mode
  // needs a row in the level table, because the row is dereferenced at once and passed on as the
  // scene's "conf". The returned reference is kept alive by the scene field and ends with the next
  // enter() or leave(). The zero-length tick runs one frame without moving time.
  template <class T>
  T& enter(int mode) {
    leave();
    auto row = jxUtils::guankaConf(mode);
    auto s = QVView::create<T>(nullptr, std::string("scene"), json{{"conf", row->data()}});
    scene = s;
    runScene(s->wrapScene());
    tick(0.f);
    return *s;
  }

  // The last child of that class on the scene view or on the running scene.
  template <class T>
  T* childOf() {
    // Dialogs may hang on the view or on the scene wrapped around it, so both are searched, direct
    // children only. A later match replaces an earlier one, so one on the running scene wins over
    // one on the view. The result is a plain pointer that doesn't keep the dialog alive.
    T* found = nullptr;
    for (engine::Node* parent :
         {static_cast<engine::Node*>(scene.get()), static_cast<engine::Node*>(director().getRunningScene())})
      if (parent)
        for (const auto& c : parent->getChildren())
          if (auto* t = dynamic_cast<T*>(c.get())) found = t;
    return found;
  }
  // Payloads in the order they were raised, which lets a test compare whole sequences and not just
  // counts.
  std::vector<json> seenOf(const std::string& name) const {
    std::vector<json> out;
    for (const auto& s : seen)
      if (s.name == name) out.push_back(s.payload);
    return out;
  }
  std::string label(const std::string& name) const {
    auto* l = dynamic_cast<engine::Label*>(scene->findDescendantByName(name));
    return l ? l->getString() : "<none>";
  }
  std::shared_ptr<GameBaseScene> scene;
};

TEST_F(SwipeModeScenesTest, EachSceneRunsItsModelAndGameType) {
  struct Case {
    const char* name;
    int mode;
    // Each scene is a type of its own, so the template call is wrapped in a function to let one
    // table hold them all.
    std::function<GameBaseScene&(SwipeModeScenesTest&)> enter;
    std::function<bool(GameBaseScene&)> model;
    const char* type;
  };
  // Turns a test on the model into a test on the scene. The reference cast throws for a scene that
  // isn't an sGame, so the cold palace brings its own check instead of using this one.
  auto swipeModel = [](auto probe) {
    return [probe](GameBaseScene& s) { return probe(dynamic_cast<sGame&>(s).game.get()); };
  };
  // Mode 2 compares typeid, because a dynamic_cast to the base model would also accept every
  // derived one. The other casts accept subclasses. Mode 9 is told by its 5 rows, and several
  // weekly scenes only by having a model at all.
  const Case cases[] = {
      {"sGame2", 2, [](auto& t) -> GameBaseScene& { return t.template enter<sGame2>(2); },
       swipeModel([](mGame* g) { return g && typeid(*g) == typeid(mGame); }), kvq::GAMETYPE_NORMAL},
      {"sGame5", 5, [](auto& t) -> GameBaseScene& { return t.template enter<sGame5>(5); },
       swipeModel([](mGame* g) { return dynamic_cast<mGameThrees*>(g) != nullptr; }), kvq::GAMETYPE_NORMAL},
      {"sGame6", 6, [](auto& t) -> GameBaseScene& { return t.template enter<sGame6>(6); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame6*>(g) != nullptr; }), kvq::GAMETYPE_NORMAL},
      {"sGame10", 10, [](auto& t) -> GameBaseScene& { return t.template enter<sGame10>(10); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame10*>(g) != nullptr; }), kvq::GAMETYPE_NORMAL},
      {"sGame10WkNormal", 10, [](auto& t) -> GameBaseScene& { return t.template enter<sGame10WkNormal>(10); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame10*>(g) != nullptr; }), kvq::GAMETYPE_WEEKY_NORMAL},
      {"sGame10WkSkill", 10, [](auto& t) -> GameBaseScene& { return t.template enter<sGame10WkSkill>(10); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame10*>(g) != nullptr; }), kvq::GAMETYPE_WEEKY_SKILL},
      {"sGame12", 12, [](auto& t) -> GameBaseScene& { return t.template enter<sGame12>(12); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame12*>(g) != nullptr; }), kvq::GAMETYPE_PRINCESS},
      {"sGame13", 13, [](auto& t) -> GameBaseScene& { return t.template enter<sGame13>(13); },
       swipeModel([](mGame* g) { return dynamic_cast<mGame13*>(g) != nullptr; }), kvq::GAMETYPE_PRINCESS},
      {"sGameWkNormal", 0, [](auto& t) -> GameBaseScene& { return t.template enter<sGameWkNormal>(0); },
       swipeModel([](mGame* g) { return g != nullptr; }), kvq::GAMETYPE_WEEKY_NORMAL},
      {"sGameWkSkill", 1, [](auto& t) -> GameBaseScene& { return t.template enter<sGameWkSkill>(1); },
       swipeModel([](mGame* g) { return g != nullptr; }), kvq::GAMETYPE_WEEKY_SKILL},
      {"sGame9", 9, [](auto& t) -> GameBaseScene& { return t.template enter<sGame9>(9); },
       swipeModel([](mGame* g) { return g && g->rows == 5; }), kvq::GAMETYPE_NORMAL},
      {"sGameLG", 0, [](auto& t) -> GameBaseScene& { return t.template enter<sGameLG>(0); },
       [](GameBaseScene& s) { return dynamic_cast<sGameLG&>(s).game != nullptr; }, kvq::GAMETYPE_LENGGONG},
  };
  for (const auto& c : cases) {
    auto& s = c.enter(*this);
    EXPECT_EQ(s.getGameType(), c.type) << c.name;
    EXPECT_TRUE(c.model(s)) << c.name;
    EXPECT_NE(s.findDescendantByName("uigrid"), nullptr) << c.name;
    EXPECT_NE(s.settingsButton(), nullptr) << c.name << ": a way back through the settings button";
  }
}

// A saved board of alternating keys, over as the model loads it.
TEST_F(SwipeModeScenesTest, AFinishedBoardOpensTheGameOverDialogAboveTheBoard) {
  struct Case {
    const char* name;
    int mode;
    // Cells whose row and column add up to an odd number get a, the others b. With 1 and 2 the top
    // row reads 2, 1, 2, 1, so no two neighbours are equal.
    int a, b;  // the two keys that alternate
    void (*save)(long long, const json&);
    std::function<GameBaseScene&(SwipeModeScenesTest&)> enter;
  };
  // The three kinds of game are stored separately, so a board saved through the wrong one would
  // not be the board its scene loads. Lambdas without captures convert to the plain function
  // pointer in Case.
  auto nm = [](long long id, const json& g) { Request::saveGameDataNM(id, g); };
  auto wkn = [](long long id, const json& g) { Request::saveGameDataWkNormal(id, g); };
  auto wks = [](long long id, const json& g) { Request::saveGameDataWkSkill(id, g); };
  const Case cases[] = {
      {"sGame2", 2, 1, 2, nm, [](auto& t) -> GameBaseScene& { return t.template enter<sGame2>(2); }},
      {"sGame6", 6, 1, 2, nm, [](auto& t) -> GameBaseScene& { return t.template enter<sGame6>(6); }},
      {"sGame10", 10, 1, 2, nm, [](auto& t) -> GameBaseScene& { return t.template enter<sGame10>(10); }},
      {"sGame12", 12, 2, 3, nm, [](auto& t) -> GameBaseScene& { return t.template enter<sGame12>(12); }},
      {"sGameWkNormal", 0, 1, 2, wkn, [](auto& t) -> GameBaseScene& { return t.template enter<sGameWkNormal>(0); }},
      {"sGameWkSkill", 3, 1, 2, wks, [](auto& t) -> GameBaseScene& { return t.template enter<sGameWkSkill>(3); }},
      {"sGame10WkNormal", 10, 1, 2, wkn,
       [](auto& t) -> GameBaseScene& { return t.template enter<sGame10WkNormal>(10); }},
  };
  for (const auto& c : cases) {
    // The size comes from the mode's configuration, so the board is full whatever its dimensions;
    // one empty cell would still allow a move.
    auto* conf = GameConf::lookup(c.mode);
    std::vector<std::vector<int>> board(conf->rows(), std::vector<int>(conf->cols()));
    for (int r = 0; r < conf->rows(); ++r)
      for (int col = 0; col < conf->cols(); ++col) board[r][col] = (r + col) % 2 ? c.a : c.b;
    c.save(101004000 + c.mode, saved(c.mode, board, 12));
    auto& s = c.enter(*this);
    tick(0.5f);
    bool dialog = false;
    // The dialog is recognised by its z-order of 100, so one check serves scenes with different
    // panel classes.
    for (const auto& child : s.getChildren()) dialog = dialog || child->getLocalZOrder() == 100;
    EXPECT_TRUE(dialog) << c.name << ": no game-over dialog over the board";
  }
}

TEST_F(SwipeModeScenesTest, Mode13CountsDownToTheObstacleAndACancelledReplayKeepsTheCount) {
  auto& s = enter<sGame13>(13);
  // Looks the tip up anew on each call, so it holds up if the scene replaces the label between
  // steps.
  auto tipText = [this] {
    auto* tip = dynamic_cast<engine::Label*>(scene->getChildByTag(sGame13::kTipTag));
    return tip ? tip->getString() : std::string("<none>");
  };
  // Each comparison adds 0 or 1. Empty cells come as null and are ruled out before the key is
  // read.
  auto obstacles = [&s] {
    int n = 0;
    s.game->grid->traverse([&n](int, int, const TilePtr& t) { n += t && t->key() == mGame13::kObstacleKey; });
    return n;
  };
  EXPECT_EQ(tipText(), "还有3个回合出现小黑人");
  // Reports a valid step without swiping, so the counter moves while the tiles stay where they are
  // and the outcome doesn't hang on random tiles.
  s.onValidOperation();
  EXPECT_EQ(tipText(), "还有2个回合出现小黑人");
  // Asking for a replay and cancelling it keeps the count.
  s.onReplay();
  // Checked while the question is still open and again after it is declined: neither asking nor
  // cancelling may touch the count.
  EXPECT_EQ(s.sleep_time(), 2);
  if (auto* confirm = childOf<uiDialogConfirm>()) confirm->onQuit();
  tick(0.5f);
  EXPECT_EQ(s.sleep_time(), 2);
  s.onValidOperation();
  EXPECT_EQ(tipText(), "还有1个回合出现小黑人");
  s.onValidOperation();
  EXPECT_EQ(s.sleep_time(), 0);
  EXPECT_EQ(obstacles(), 1);
  // The obstacle can stand in any of six cells: this one or the five in the loop. If none holds
  // it, the ordinary tile or null found here is kept, and one of the two assertions below stops
  // the test.
  auto obstacle = s.game->getTileAt({2, 2});
  for (CellPoint cell : {CellPoint{2, 4}, CellPoint{3, 2}, CellPoint{3, 4}, CellPoint{4, 2}, CellPoint{4, 4}})
    if (auto t = s.game->getTileAt(cell); t && t->key() == mGame13::kObstacleKey) obstacle = t;
  ASSERT_NE(obstacle, nullptr);
  auto* zhangai = dynamic_cast<mTileZhangai1*>(obstacle.get());
  ASSERT_NE(zhangai, nullptr);
  EXPECT_EQ(zhangai->life(), 5);
  // A kill: the tip shows 3 on the same step.
  uifunc::dispatchEvent(sGame13::kDeadEvent);
  // The event has set the counter to 4, and the valid step of the same move lowers it to 3. The
  // tile has to be off the board by then, because a standing obstacle holds the counter at 0.
  s.game->grid->removeTile(*obstacle);
  s.onValidOperation();
  EXPECT_EQ(s.sleep_time(), 3);
  EXPECT_EQ(tipText(), "还有3个回合出现小黑人");
  // A confirmed replay starts the count again.
  s.onValidOperation();
  // onReplay() asks first, while this is the step behind the confirmation. The valid step before
  // it brought the count to 2, so reading 3 shows a real restart and not an untouched counter.
  s._onReplay("");
  EXPECT_EQ(s.sleep_time(), 3);
}

TEST_F(SwipeModeScenesTest, AWeeklyGameFromAnEarlierWeekStartsANewGame) {
  // Saved last week.
  setNow(requesttest::localMillis(2026, 3, 3));
  // Stored eight days before the scene is entered. The board holds 15 tiles and one gap and scores
  // 40, so it is neither finished nor easily mistaken for a new game.
  Request::saveGameDataWkNormal(101004000, saved(0, {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 0}}, 40));
  setNow(requesttest::localMillis(2026, 3, 11));
  auto& s = enter<sGameWkNormal>(0);
  // A new board starts with far fewer tiles than the 15 saved ones, so the count tells which of
  // the two was loaded without relying on random positions.
  int tiles = 0;
  s.game->grid->traverse([&tiles](int, int, const TilePtr& t) { tiles += t != nullptr; });
  EXPECT_LT(tiles, 15) << "the stale board was loaded";
  EXPECT_EQ(s.game->score, 0);
  // The new game's first save stamps this week, so it reports again.
  s.onSwipe("l", std::nullopt);
  tick(0.5f);
  s.onSwipe("u", std::nullopt);
  tick(0.5f);
  EXPECT_TRUE(s._canReportScoreBeforeEnterRank());
}

TEST_F(SwipeModeScenesTest, WeeklySkillCarriesItsItemsAndRestartsThroughTheChooser) {
  // JSON object keys are strings, so the item id is written as text here and read back as a number
  // by the scene.
  Request::saveDaojusWk(101004001, json{{std::to_string(kvq::ITEMID_HM), 1}});
  listen("setDaojuNum");
  auto& s = enter<sGameWkSkill>(1);
  EXPECT_EQ(daojusWk::countOf(s.daojusWk, kvq::ITEMID_HM), 1);
  // A use lowers the carried count and stores the map.
  s.onDaojuReallyUsed(kvq::ITEMID_HM);
  EXPECT_EQ(daojusWk::countOf(CurUser->getGuankaByItemid(101004001)->getDaojusWk(), kvq::ITEMID_HM), 0);
  // The scene's own map and the stored one must agree, otherwise re-entering the game would give
  // the used item back.
  EXPECT_EQ(daojusWk::countOf(s.daojusWk, kvq::ITEMID_HM), 0);
  // The restart opens the chooser; dismissing it leaves the game as it was.
  const long long score = s.game->score;
  s._onReplay("");
  ASSERT_NE(s.chooser(), nullptr);
  s.chooser()->onDismiss();
  // One frame lets the scene let go of the closed chooser, so that chooser() reads null.
  tick(0.f);
  EXPECT_EQ(s.chooser(), nullptr);
  // Covers everything since listen(), so neither entering the scene nor using the item may raise
  // this event either.
  EXPECT_TRUE(seenOf("setDaojuNum").empty());
  EXPECT_EQ(s.game->score, score);
  // Confirming with the swap item the player holds.
  Request::accquireItems(json::array({{{"itemid", kvq::ITEMID_JH}, {"num", 2}}}));
  s._onReplay("");
  ASSERT_NE(s.chooser(), nullptr);
  // The player was just given 2 of this item; the chooser refuses a tap on one that isn't held.
  s.chooser()->onItemTapped(kvq::ITEMID_JH);
  s.chooser()->onStartTapped();
  tick(0.f);
  EXPECT_EQ(s.chooser(), nullptr);
  // The order matters: all three items are cleared first and the chosen one is set last. Sent the
  // other way round, the swap item's 0 would wipe out its 1.
  const std::vector<json> expected{{{"num", 0}, {"itemid", kvq::ITEMID_HM}},
                                   {{"num", 0}, {"itemid", kvq::ITEMID_JH}},
                                   {{"num", 0}, {"itemid", kvq::ITEMID_HDH}},
                                   {{"num", 1}, {"itemid", kvq::ITEMID_JH}}};
  EXPECT_EQ(seenOf("setDaojuNum"), expected);
  // The map is replaced, not merged: the used-up undo item has no entry left, not even one with 0.
  // countOf() reads a missing entry as 0, which is why the stored map passes the check for it
  // below.
  EXPECT_EQ(s.daojusWk, (daojusWk::Map{{kvq::ITEMID_JH, 1}}));
  const auto stored = CurUser->getGuankaByItemid(101004001)->getDaojusWk();
  EXPECT_EQ(daojusWk::countOf(stored, kvq::ITEMID_JH), 1);
  EXPECT_EQ(daojusWk::countOf(stored, kvq::ITEMID_HM), 0);
}

TEST_F(SwipeModeScenesTest, ThePrincePaysGoldByMergeAndAFinishedGameIsNotEndedTwice) {
  listen(kvq::EVT_HUANGZI_TOTAL_GOLD);
  auto& s = enter<sGame9>(9);
  EXPECT_EQ(s.itemBar(), nullptr);
  EXPECT_EQ(s.cellimages.size(), 25u);
  // Gold is compared as a difference, so the test doesn't depend on what a new player starts with.
  const long long before = dbCount(kvq::ITEMID_GOLD);
  auto* conf = GameConf::lookup(9);
  // result key -> gold paid
  const std::pair<int, long long> merges[] = {{5, 0}, {7, 1}, {10, 10}};
  long long paid = 0;
  // The merge is reported directly with just the resulting tile. The running total goes 0, then 1,
  // then 0 + 1 + 10 = 11, so each payment is checked on top of the earlier ones.
  for (const auto& [key, gold] : merges) {
    auto tile = mTile::create(1, 1, conf->tileType(key));
    s.onMerge(tile, nullptr, nullptr);
    paid += gold;
    EXPECT_EQ(dbCount(kvq::ITEMID_GOLD) - before, paid) << key;
  }
  // A stuck board of tiles 1 and 2 with 37 gold: the panel tells 37.
  leave();
  // Keys 3 and 2 alternate from the top left on all 25 cells, so there is no gap and no equal
  // pair. The saved score of 37 is the figure the panel reports as gold.
  std::vector<std::vector<int>> stuck(5, std::vector<int>(5));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) stuck[r][c] = (r + c) % 2 ? 2 : 3;
  Request::saveGameDataNM(101004009, saved(9, stuck, 37));
  enter<sGame9>(9);
  tick(0.5f);
  auto* panel = childOf<uiGameOverHuangzi>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->message()->getString(),
            "恭喜爱妃，本次共获得朕的赏赐37元宝，要常来养心殿看看呀，谁会嫌钱多呢不是？");
  ASSERT_EQ(seenOf(kvq::EVT_HUANGZI_TOTAL_GOLD).size(), 1u);
  // Leaving and coming back starts a new game: no second panel, no second total.
  enter<sGame9>(9);
  tick(0.5f);
  EXPECT_EQ(childOf<uiGameOverHuangzi>(), nullptr);
  EXPECT_EQ(seenOf(kvq::EVT_HUANGZI_TOTAL_GOLD).size(), 1u);
  EXPECT_EQ(label("lblscore"), "0");
}

TEST_F(SwipeModeScenesTest, ThePrincePanelsReplayOpensTheConfirmationAndDecliningLeavesTheBoard) {
  std::vector<std::vector<int>> stuck(5, std::vector<int>(5));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) stuck[r][c] = (r + c) % 2 ? 2 : 3;
  // A game that earned nothing still has to get its panel, with the figure 0 written out.
  Request::saveGameDataNM(101004009, saved(9, stuck, 0));
  auto& s = enter<sGame9>(9);
  tick(0.5f);
  auto* panel = childOf<uiGameOverHuangzi>();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->message()->getString().find("赏赐0元宝"), std::string::npos);
  // The panel closes before the question is answered, so declining can't bring it back. What
  // remains is the finished board, and the settings button is then the way out.
  panel->onReplayTapped();
  tick(0.f);
  EXPECT_EQ(childOf<uiGameOverHuangzi>(), nullptr);
  auto* confirm = childOf<uiDialogConfirm>();
  ASSERT_NE(confirm, nullptr);
  confirm->onQuit();
  tick(0.5f);
  EXPECT_TRUE(s.isGameOver());
  EXPECT_NE(s.settingsButton(), nullptr);
}

TEST_F(SwipeModeScenesTest, TheColdPalaceCountsMovesAndKeepsTheFewestAsItsBest) {
  auto& s = enter<sGameLG>(0);
  // Fewer moves are better here, so a best of 0 would look unbeatable; a dash stands for no result
  // yet.
  EXPECT_EQ(label("lblbestscore"), "—");  // no finished game yet
  EXPECT_EQ(label("lblscore"), "0");
  // A swipe that moves nothing adds no move and opens the gate at once.
  const char* dirs[] = {"l", "u", "r", "d"};
  int i = 0;
  while (!childOf<uiGameOverLG>() && i < 3000) {
    s.onSwipe(dirs[i++ % 4], std::nullopt);
    tick(0.4f);
  }
  auto* panel = childOf<uiGameOverLG>();
  ASSERT_NE(panel, nullptr);
  // In this mode the score is the number of moves that changed the board, not the number of swipes
  // made, so it is read from the model and not from i.
  const long long moves = s.game->score;
  EXPECT_GT(moves, 0);
  EXPECT_EQ(label("lblscore"), std::to_string(moves));
  // The first finished game is the best by default, so both labels show the same number.
  EXPECT_EQ(label("lblbestscore"), std::to_string(moves));
  EXPECT_EQ(panel->message()->getString(),
            "恭喜小主！小主结束本局仅用了" + std::to_string(moves) + "步，相信小主会在作死的道路上越走越远呢");
  EXPECT_EQ(guankaRow(0)["hisBestScoreLg"], moves);
  // A replay keeps the best and starts from 0 moves.
  s._onReplay();
  tick(0.5f);
  EXPECT_EQ(label("lblscore"), "0");
  EXPECT_EQ(label("lblbestscore"), std::to_string(moves));
}

// The achievements read the level row and then the moves; a payload of
// another form stopped them at the first finished cold-palace game.
TEST_F(SwipeModeScenesTest, AFinishedColdPalaceGameReachesTheAchievements) {
  // Has to come before the game ends, since the achievements can only count an event they are
  // already listening for.
  mAchievements::init();
  listen(kvq::EVT_GAME_LG_GAMEOVER);
  auto& s = enter<sGameLG>(0);
  const char* dirs[] = {"l", "u", "r", "d"};
  int i = 0;
  while (!childOf<uiGameOverLG>() && i < 3000) {
    s.onSwipe(dirs[i++ % 4], std::nullopt);
    tick(0.4f);
  }
  ASSERT_NE(childOf<uiGameOverLG>(), nullptr);
  ASSERT_EQ(seenOf(kvq::EVT_GAME_LG_GAMEOVER).size(), 1u);
  // The payload is an array with the level row at 0 and the moves at 1; the achievements depend on
  // these positions.
  const auto payload = seenOf(kvq::EVT_GAME_LG_GAMEOVER)[0];
  EXPECT_EQ(payload[0]["gamemode"], 0);
  EXPECT_EQ(payload[1], s.game->score);
  // Raised from its default of 0 to 1, which shows that the handler ran to this point and not just
  // that the event was sent.
  EXPECT_EQ(GlobalSwitch::getMem("game_lg_play_count", 0), 1);
}

TEST_F(SwipeModeScenesTest, Mode5HangsTheHeartOnKeys11And12InsteadOfTheNameCard) {
  auto& s = enter<sGame5>(5);
  auto* conf = GameConf::lookup(5);
  // Key 3 is the control: it must get no heart, while 11 and 12 get one and lose the name card.
  for (int key : {3, 11, 12}) {
    auto sprite = s.createUiTile(mTile::create(1, 1, conf->tileType(key)));
    EXPECT_EQ(sprite->getChildByTag(sGame5::kHeartTag) != nullptr, key != 3) << key;
    if (key != 3) {
      EXPECT_EQ(sprite->getChildByName("namecard"), nullptr) << key;
    }
    // The shared pointer keeps the sprite readable after removal. Sprites are reused, so a heart
    // left on it would turn up on whichever tile gets it next.
    s.removeTile(sprite.get());
    EXPECT_EQ(sprite->getChildByTag(sGame5::kHeartTag), nullptr);
  }
}

// The board animator each swipe scene shows its model with.
TEST_F(SwipeModeScenesTest, EachSceneHoldsItsBoardAnimator) {
  // Plain means neither special animator, Counted means uiGame10 and Preview means uiGame13. Both
  // casts are tested for every scene, so a Plain scene that gained one of them fails too.
  enum Kind { Plain, Counted, Preview };
  struct Case {
    const char* name;
    std::function<sGame&(SwipeModeScenesTest&)> enter;
    Kind kind;
  };
  const Case cases[] = {
      {"sGame2", [](auto& t) -> sGame& { return t.template enter<sGame2>(2); }, Plain},
      {"sGame10", [](auto& t) -> sGame& { return t.template enter<sGame10>(10); }, Counted},
      {"sGame10WkNormal", [](auto& t) -> sGame& { return t.template enter<sGame10WkNormal>(10); }, Counted},
      {"sGame10WkSkill", [](auto& t) -> sGame& { return t.template enter<sGame10WkSkill>(10); }, Counted},
      {"sGame12", [](auto& t) -> sGame& { return t.template enter<sGame12>(12); }, Plain},
      {"sGame13", [](auto& t) -> sGame& { return t.template enter<sGame13>(13); }, Preview},
      {"sGameWkNormal", [](auto& t) -> sGame& { return t.template enter<sGameWkNormal>(0); }, Plain},
  };
  for (const auto& c : cases) {
    auto& s = c.enter(*this);
    ASSERT_NE(s.uiGame_, nullptr) << c.name;
    EXPECT_EQ(dynamic_cast<uiGame10*>(s.uiGame_.get()) != nullptr, c.kind == Counted) << c.name;
    EXPECT_EQ(dynamic_cast<uiGame13*>(s.uiGame_.get()) != nullptr, c.kind == Preview) << c.name;
  }
}

// Mode 10 on its scene, through the model: a swipe merging the counted
// tiles' counters 6 and 5
// into 11 (a new tens band) pays 10 gold; the undo item takes it back; the
// same merge again pays once more, so the result is paid once in all.
TEST_F(SwipeModeScenesTest, Mode10PaysTheBandGoldOncePerResultAcrossAnUndo) {
  // Two equal tiles lie side by side in the top row with the rest empty, so a swipe to the left
  // makes exactly one merge.
  json game = saved(10, {{12, 12, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  // The saved layout is wrapped: the tile rows move one level down, next to a map of counters
  // keyed by row and column, both counted from 1. The right side is evaluated before the
  // assignment, so the old layout is copied in before it is replaced.
  game["layout"] = {{"counters", {{"1_1", 6}, {"1_2", 5}}}, {"layout", game["layout"]}};
  Request::saveGameDataNM(101004010, game);
  auto& s = enter<sGame10>(10);
  tick(0.5f);
  // Confirms that the counters were loaded; without them the sums below would mean nothing.
  ASSERT_EQ(s.game->getTileAt({1, 2})->obscount, 5);
  auto gold = [] { return CurUser->countForItemid(kvq::ITEMID_GOLD); };
  const long long before = gold();
  s.onSwipe("l", std::nullopt);
  tick(0.5f);
  // 6 + 5 = 11 lies in the tens band 1, while both parts were in band 0. That crossing is what
  // pays.
  ASSERT_EQ(s.game->getTileAt({1, 1})->obscount, 11);
  EXPECT_EQ(gold() - before, 10);
  s.resetToPrevState();
  tick(0.5f);
  EXPECT_EQ(s.game->getTileAt({1, 2})->obscount, 5);
  // The undo takes the payment back together with the tiles; if it didn't, undoing and merging
  // again could be repeated for endless gold.
  EXPECT_EQ(gold(), before);
  s.onSwipe("l", std::nullopt);
  tick(0.5f);
  // Measured from the start, so it is 10 and not 20.
  EXPECT_EQ(gold() - before, 10);
}

// Mode 13 on its scene: the next tile waits on the lotus, which hides while
// an item's use mode runs; the obstacle's sprite goes back to the pool
// without its lives label.
TEST_F(SwipeModeScenesTest, Mode13PreviewsTheNextTileAndHidesItDuringAnItemsUse) {
  auto& s = enter<sGame13>(13);
  // Gives the opening animation time to set the next tile on the lotus before it is looked for.
  tick(0.6f);
  auto* animator = dynamic_cast<uiGame13*>(s.uiGame_.get());
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->spLotus(), nullptr);
  EXPECT_NE(animator->spLotus()->getChildByTag(uiGame13::kPreviewTag), nullptr);
  s.onDaojuClicked();
  // Only the visibility changes, so cancelling can show the same lotus again without building it
  // anew.
  EXPECT_FALSE(animator->spLotus()->isVisible());
  s.onDaojuCancelled();
  EXPECT_TRUE(animator->spLotus()->isVisible());
  // This obstacle is never placed in the model's grid. It is there to give the scene a sprite on
  // which the label can be bound and removed without waiting for the countdown.
  auto obstacle = mTileZhangai1::create(2, 2, GameConf::lookup(13)->tileType(mGame13::kObstacleKey));
  auto sprite = s.createUiTile(obstacle);
  pluginTileZhangai1::bind(sprite.get());
  ASSERT_NE(sprite->getChildByTag(pluginTileZhangai1::kLivesTag), nullptr);
  // The label belongs to the obstacle, not to the sprite, so it has to come off before the sprite
  // serves another tile.
  s.removeTile(sprite.get());
  EXPECT_EQ(sprite->getChildByTag(pluginTileZhangai1::kLivesTag), nullptr);
}

}  // namespace
