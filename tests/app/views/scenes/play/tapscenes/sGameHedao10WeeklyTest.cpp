// The tap-group weekly scenes: the carried items of a weekly-skill game, its
// restart through the item chooser, and the weekly report rule.
#include <gtest/gtest.h>

#include "TapSceneFixture.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGameHedao10.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/views/layers/uiBeforePlayWkSkill.h"
#include "app/views/scenes/play/sGameHedao10WkNormal.h"
#include "app/views/scenes/play/sGameHedao10WkSkill.h"
#include "app/views/scenes/play/sGameHuanghouWkNormal.h"
#include "app/views/scenes/play/sGameHuanghouWkSkill.h"

namespace {

using namespace taptest;

// Runs the weekly forms of both tap scenes off screen, on the level rows of modes 11 and 7.
// Carried items are stored on the row before the scene is entered; the scene then holds its own
// counts and writes each use back to the row. A skill replay stops at the item chooser, whose
// answer either keeps the running game or starts a new one.
class TapGroupWeeklyTest : public TapSceneWorld {};

TEST_F(TapGroupWeeklyTest, ASkillGameCarriesItsItemAndStoresEachUse) {
  // Id 101004011 is the mode 11 row that the fixture adds to the level table.
  Request::saveDaojusWk(101004011, json{{std::to_string(kvq::ITEMID_JH), 1}});
  auto& s = enter<sGameHedao10WkSkill>("sGameHedao10WkSkill", 11);
  play(0.2f);
  EXPECT_EQ(s.getGameType(), kvq::GAMETYPE_WEEKY_SKILL);
  EXPECT_EQ(daojusWk::countOf(s.daojusWk, kvq::ITEMID_JH), 1);
  EXPECT_EQ(daojusWk::countOf(s.daojusWk, kvq::ITEMID_HM), 0);
  s.onDaojuReallyUsed(kvq::ITEMID_JH);
  const auto stored = CurUser->getGuankaByItemid(101004011)->getDaojusWk();
  // The entry must exist before at() reads it: a used-up item stays stored with count 0 instead of
  // being removed.
  ASSERT_TRUE(stored.count(kvq::ITEMID_JH));
  EXPECT_EQ(stored.at(kvq::ITEMID_JH), 0);
}

TEST_F(TapGroupWeeklyTest, ASkillRestartGoesThroughTheChooserAndDismissingKeepsTheGame) {
  // Listening starts before entry, so the later empty check covers the entry as well as the
  // dismissal, and the count of three belongs to the confirmation alone.
  listen("setDaojuNum");
  Request::saveDaojusWk(101004011, json{{std::to_string(kvq::ITEMID_HDH), 1}});
  auto& s = enter<sGameHedao10WkSkill>("sGameHedao10WkSkill", 11);
  play(0.2f);
  const long long before = s.game->getTileAt({3, 3})->key();
  s._onReplay();
  ASSERT_NE(s.chooser(), nullptr);
  s.chooser()->onDismiss();
  play(0.5f);
  EXPECT_EQ(s.chooser(), nullptr);
  EXPECT_EQ(s.game->getTileAt({3, 3})->key(), before);
  EXPECT_TRUE(seenOf("setDaojuNum").empty());
  // Confirming with nothing chosen: all three at 0 and a new board.
  s._onReplay();
  ASSERT_NE(s.chooser(), nullptr);
  s.chooser()->onStartTapped();
  play(0.5f);
  EXPECT_EQ(seenOf("setDaojuNum").size(), 3u);
  for (const auto& e : seenOf("setDaojuNum")) EXPECT_EQ(e["num"], 0);
  // The item carried in at the start, count 1, is gone too: confirming replaces the carried set
  // and does not add to it.
  EXPECT_TRUE(s.daojusWk.empty());
  EXPECT_FALSE(s.pause);
}

TEST_F(TapGroupWeeklyTest, TheNormalWeeklyGameReportsBeforeTheLeaderboardOnlyWhileValid) {
  auto& s = enter<sGameHedao10WkNormal>("sGameHedao10WkNormal", 11);
  play(0.2f);
  EXPECT_EQ(s.getGameType(), kvq::GAMETYPE_WEEKY_NORMAL);
  s.game->save();  // the first save stamps the week
  // Compared with the row's own validity check, so the scene and the model have to agree.
  EXPECT_EQ(s._canReportScoreBeforeEnterRank(), CurUser->getGuankaByItemid(101004011)->isValidGameWkNormal());
}

TEST_F(TapGroupWeeklyTest, TheLatticeWeeklyFormsTakeTheirTypesAndCarriedItems) {
  Request::saveDaojusWk(101004007, json{{std::to_string(kvq::ITEMID_HDH), 1}});
  auto& s = enter<sGameHuanghouWkSkill>("sGameHuanghouWkSkill", 7);
  play(0.2f);
  EXPECT_EQ(s.getGameType(), kvq::GAMETYPE_WEEKY_SKILL);
  EXPECT_EQ(daojusWk::countOf(s.daojusWk, kvq::ITEMID_HDH), 1);
  s.onDaojuReallyUsed(kvq::ITEMID_HDH);
  EXPECT_EQ(CurUser->getGuankaByItemid(101004007)->getDaojusWk().at(kvq::ITEMID_HDH), 0);
  s._onReplay();
  ASSERT_NE(s.chooser(), nullptr);
  // Entered while the skill scene's chooser is still open; the new scene must start unpaused all
  // the same.
  auto& n = enter<sGameHuanghouWkNormal>("sGameHuanghouWkNormal", 7);
  play(0.2f);
  EXPECT_EQ(n.getGameType(), kvq::GAMETYPE_WEEKY_NORMAL);
  EXPECT_FALSE(n.pause);
}

}  // namespace
