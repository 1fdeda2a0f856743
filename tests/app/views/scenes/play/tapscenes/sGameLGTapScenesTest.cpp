// The cold-palace forms of the two tap scenes off screen, on a dealt board of
// the test's own: the board's boxes, a game played to its panel with the
// moves as the best, the game-over event the achievements read, the replay
// through the panel, and a visit that keeps nothing.
#include <gtest/gtest.h>

#include "TapSceneFixture.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/boards/mGameLGHedao10.h"
#include "app/model/boards/mGameLGHuanghou.h"
#include "app/model/boards/mGrid.h"
#include "app/model/player/mAchievements.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "app/views/layers/uiGameOverLG.h"
#include "app/views/scenes/play/sGameLGHedao10.h"
#include "app/views/scenes/play/sGameLGHuanghou.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

using namespace taptest;
using Keys = std::vector<std::vector<int>>;

class ColdPalaceTapTest : public TapSceneWorld {
 protected:
  void SetUp() override {
    TapSceneWorld::SetUp();
    for (int mode : {7, 11}) kept_.emplace_back(mode, GameConf::lookup(mode)->initialState);
  }
  void TearDown() override {
    for (auto& [mode, fn] : kept_) GameConf::lookup(mode)->initialState = fn;
    TapSceneWorld::TearDown();
  }
  // Every new board of the mode is dealt as `keys` (0: empty), top row first.
  void deal(int mode, Keys keys) {
    auto* conf = GameConf::lookup(mode);
    conf->initialState = [conf, keys](mGrid& grid) {
      for (std::size_t r = 0; r < keys.size(); ++r)
        for (std::size_t c = 0; c < keys[r].size(); ++c)
          if (keys[r][c] > 0)
            grid.insertTile(conf->makeTile(static_cast<int>(r + 1), static_cast<int>(c + 1), keys[r][c]));
    };
  }
  std::string label(const std::string& name) const {
    auto* l = dynamic_cast<engine::Label*>(scene_->findDescendantByName(name));
    return l ? l->getString() : "<none>";
  }
  template <class T>
  T* childOf() {
    T* found = nullptr;
    for (engine::Node* parent : {static_cast<engine::Node*>(scene_.get()),
                                 static_cast<engine::Node*>(engine::Director::getInstance()->getRunningScene())})
      if (parent)
        for (const auto& c : parent->getChildren())
          if (auto* t = dynamic_cast<T*>(c.get())) found = t;
    return found;
  }
  int tilesShown(TapBoard& board) const { return static_cast<int>(board.uitiles().size()); }

  std::vector<std::pair<int, GameConf::InitialStateFn>> kept_;
};

// A tap-group board stuck but for the pair of 6 at (1, 1), (1, 2): merged
// on (1, 1), whatever drops into (1, 2) (a 1, 2 or 3) has no partner.
const Keys kOneMergeLeft = {{6, 6, 4, 5, 4}, {5, 4, 5, 4, 5}, {4, 5, 4, 5, 4}, {5, 4, 5, 4, 5}, {4, 5, 4, 5, 4}};

// A lattice full but for (1, 1), no two equal tiles on its row and column:
// the tap there slides them in, the new tile fills the board.
const Keys kOnePointLeft = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {6, 7, 8, 9, 5}, {7, 8, 9, 5, 6}, {8, 9, 5, 6, 7}};

TEST_F(ColdPalaceTapTest, TheGroupBoardStandsInTheColdPalaceBoxesWithoutNameCards) {
  deal(11, kOneMergeLeft);
  auto& s = enter<sGameLGHedao10>("sGameLGHedao10", 11);
  play(0.2f);
  ASSERT_NE(s.uigrid, nullptr);
  EXPECT_NEAR(s.uigrid->getContentSize().width, 600.f, 0.01f);
  EXPECT_NEAR(s.uigrid->getContentSize().height, 760.f, 0.01f);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  EXPECT_NEAR(s.uigrid->getPosition().y, win.height / 2 - 20, 0.01f);
  EXPECT_EQ(tilesShown(s.board()), 25);
  for (const auto& [key, sprite] : s.board().uitiles()) EXPECT_EQ(sprite->getChildByName("namecard"), nullptr);
  EXPECT_EQ(label("lblscore"), "0");
  EXPECT_EQ(label("lblbestscore"), "—");  // no finished game yet
  // The move boxes and their numbers stand upright on the flipped line.
  for (const char* name : {"lblscore", "lblbestscore", "lCurMove", "lBestMove"}) {
    float sy = 1;
    for (engine::Node* n = s.findDescendantByName(name); n; n = n->getParent()) sy *= n->getScaleY();
    EXPECT_GT(sy, 0.f) << name;
  }
  EXPECT_EQ(s.getGameType(), kvq::GAMETYPE_LENGGONG);
  EXPECT_FALSE(s._canReportScoreBeforeEnterRank());
}

TEST_F(ColdPalaceTapTest, TheGroupGameCountsMergesAndEndsInThePanelWithTheMovesAsTheBest) {
  mAchievements::init();
  listen(kvq::EVT_GAME_LG_GAMEOVER);
  deal(11, kOneMergeLeft);
  auto& s = enter<sGameLGHedao10>("sGameLGHedao10", 11);
  // A tap within the first 0.1 s of the new board is taken.
  play(0.05f);
  s.onCellTouched({1, 1});
  play(0.2f);
  auto* shown = s.board().at({1, 2});
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->getChildByName(TapBoard::kHighlightName), nullptr);
  EXPECT_FALSE(s.pause);
  s.onCellTouched({1, 1});
  play(1.0f);
  auto* panel = childOf<uiGameOverLG>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 100);
  EXPECT_EQ(panel->message()->getString(), "恭喜小主！小主结束本局仅用了1步，相信小主会在作死的道路上越走越远呢");
  EXPECT_EQ(label("lblscore"), "1");
  EXPECT_EQ(label("lblbestscore"), "1");
  EXPECT_EQ(guankaRow(11)["hisBestScoreLg"], 1);
  EXPECT_EQ(tilesShown(s.board()), 25);
  // The achievements read the level row and the moves.
  ASSERT_EQ(seenOf(kvq::EVT_GAME_LG_GAMEOVER).size(), 1u);
  EXPECT_EQ(seenOf(kvq::EVT_GAME_LG_GAMEOVER)[0][1], 1);
  EXPECT_EQ(GlobalSwitch::getMem("game_lg_play_count", 0), 1);
}

TEST_F(ColdPalaceTapTest, TheGroupPanelsReplayAsksFirstAndANewBoardKeepsTheBest) {
  deal(11, kOneMergeLeft);
  auto& s = enter<sGameLGHedao10>("sGameLGHedao10", 11);
  play(0.2f);
  s.onCellTouched({1, 1});
  play(0.2f);
  s.onCellTouched({1, 1});
  play(1.0f);
  ASSERT_NE(childOf<uiGameOverLG>(), nullptr);
  childOf<uiGameOverLG>()->onReplayTapped();
  play(0.5f);
  EXPECT_EQ(childOf<uiGameOverLG>(), nullptr);
  auto* confirm = childOf<uiDialogConfirm>();
  ASSERT_NE(confirm, nullptr);
  // Declined: the finished board stays, closed, without a panel.
  listen(kvq::EVT_GAME_LG_GAMEOVER);
  confirm->onQuit();
  play(0.5f);
  EXPECT_EQ(label("lblscore"), "1");
  // The finished board takes no tap: no second game over, no second panel.
  s.onCellTouched({3, 3});
  play(0.5f);
  EXPECT_EQ(childOf<uiGameOverLG>(), nullptr);
  EXPECT_TRUE(seenOf(kvq::EVT_GAME_LG_GAMEOVER).empty());
  // Asked again through the settings road and confirmed: a new board.
  s.onReplay();
  ASSERT_NE(childOf<uiDialogConfirm>(), nullptr);
  childOf<uiDialogConfirm>()->onConfirm();
  play(0.5f);
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(label("lblscore"), "0");
  EXPECT_EQ(label("lblbestscore"), "1");
  EXPECT_EQ(tilesShown(s.board()), 25);
  EXPECT_EQ(s.game->getTileAt({1, 1})->key(), 6);
}

TEST_F(ColdPalaceTapTest, TheLatticeFillsToItsPanelWithUneasedShortSlides) {
  mAchievements::init();
  listen(kvq::EVT_GAME_LG_GAMEOVER);
  deal(7, kOnePointLeft);
  auto& s = enter<sGameLGHuanghou>("sGameLGHuanghou", 7);
  play(0.2f);
  ASSERT_NE(s.uigrid, nullptr);
  EXPECT_NEAR(s.uigrid->getContentSize().height, 760.f, 0.01f);
  EXPECT_EQ(s.uigrid->findAllByName("cellbg").size(), 25u);
  EXPECT_EQ(s.uigrid->findAllByName("dadian").size(), 0u);
  EXPECT_EQ(tilesShown(s.board()), 24);
  EXPECT_EQ(label("lblbestscore"), "—");  // no finished game yet
  // A tap on a taken point is no move and reopens at once.
  s.onCellTouched({2, 2});
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(label("lblscore"), "0");
  s.onCellTouched({1, 1});
  EXPECT_TRUE(s.pause);
  play(1.0f);
  auto* panel = childOf<uiGameOverLG>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 100);
  EXPECT_EQ(label("lblscore"), "1");
  EXPECT_EQ(label("lblbestscore"), "1");
  EXPECT_EQ(guankaRow(7)["hisBestScoreLg"], 1);
  EXPECT_EQ(tilesShown(s.board()), 25);
  // The lattice stays closed after the game.
  EXPECT_TRUE(s.pause);
  ASSERT_EQ(seenOf(kvq::EVT_GAME_LG_GAMEOVER).size(), 1u);
  EXPECT_EQ(GlobalSwitch::getMem("game_lg_play_count", 0), 1);
}

TEST_F(ColdPalaceTapTest, LeavingAColdPalaceGameKeepsNothing) {
  deal(11, kOneMergeLeft);
  deal(7, {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  const auto before11 = guankaRow(11);
  const auto before7 = guankaRow(7);
  {
    auto& s = enter<sGameLGHedao10>("sGameLGHedao10", 11);
    play(0.2f);
    s.onCellTouched({1, 1});
    play(0.2f);
    s.onCellTouched({4, 4});  // no group there: back to idle
    play(0.3f);
    EXPECT_FALSE(s.pause);
  }
  auto& lattice = enter<sGameLGHuanghou>("sGameLGHuanghou", 7);
  play(0.2f);
  lattice.onCellTouched({1, 1});
  play(1.0f);
  EXPECT_EQ(label("lblscore"), "1");
  // Left in the middle and entered again: a new board from 0 moves.
  auto& again = enter<sGameLGHedao10>("sGameLGHedao10", 11);
  play(0.2f);
  EXPECT_EQ(label("lblscore"), "0");
  EXPECT_EQ(again.game->getTileAt({1, 2})->key(), 6);
  leaveScene();
  // Nothing was saved or reported: the level records are as they were.
  EXPECT_EQ(guankaRow(11), before11);
  EXPECT_EQ(guankaRow(7), before7);
}

}  // namespace
