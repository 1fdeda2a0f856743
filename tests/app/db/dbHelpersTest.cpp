/*
 * Checks the helpers that choose the current player and turn database rows into JSON records. The
 * current player is the row with `isCur` set to 1, and `setCurUser` has to move that mark in one
 * transaction so that there is exactly one such row afterwards. The conversion tests compare whole
 * objects, so an extra or missing field fails them.
 */
#include "DbFixture.h"
#include "app/db/dbHelpers.h"

namespace {

TEST_F(DbTest, CurrentPlayerIsTheOneMarkedRow) {
  ASSERT_TRUE(dbManager::init());
  EXPECT_FALSE(dbHelpers::getCurUser());

  PUser first;
  // The player has not been saved before: `setCurUser` also inserts it and fills in its id.
  ASSERT_TRUE(dbHelpers::setCurUser(first));
  auto cur = dbHelpers::getCurUser();
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur->id, first.id);
  EXPECT_EQ(PUser::find("isCur = ?", {persistent::SqlValue(std::int64_t{1})}).size(), 1u);

  PUser second;
  second.ktuser = "";
  ASSERT_TRUE(dbHelpers::setCurUser(second));
  EXPECT_EQ(dbHelpers::getCurUser()->id, second.id);
  // Read again from the table, because the local `first` object is not told that it lost the mark.
  EXPECT_EQ(PUser::find(*first.id)->isCur, 0);
  EXPECT_EQ(PUser::find("isCur = ?", {persistent::SqlValue(std::int64_t{1})}).size(), 1u);

  // A new object every call, read afresh.
  auto again = dbHelpers::getCurUser();
  // The change is made through one returned object and seen through the next, so the helper does
  // not hold on to an old copy.
  again->usertype = "USERTYPE_V2";
  again->save();
  EXPECT_EQ(dbHelpers::getCurUser()->usertype, "USERTYPE_V2");
}

TEST_F(DbTest, SwitchingPlayersIsAllOrNothing) {
  ASSERT_TRUE(dbManager::init());
  PUser first;
  ASSERT_TRUE(dbHelpers::setCurUser(first));
  // Marking a player current fails: the old player stays current.
  persistent::connectionNamed("sqlite3")->exec(
      "CREATE TRIGGER refuse_mark BEFORE UPDATE OF isCur ON PUser WHEN NEW.isCur = 1 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Saved before it is marked, so that marking it is an UPDATE. The trigger watches updates only
  // and would let an INSERT through.
  PUser stored;
  ASSERT_TRUE(stored.save());
  PUser fresh = *PUser::find(*stored.id);
  EXPECT_FALSE(dbHelpers::setCurUser(fresh));
  // The object is put back along with the row; otherwise a later save of it would write the mark
  // that was refused.
  EXPECT_EQ(fresh.isCur, 0);
  // The old player's mark, if already removed inside the transaction, is restored by the rollback.
  EXPECT_EQ(dbHelpers::getCurUser()->id, first.id);
}

TEST_F(DbTest, RowsBecomePlainRecords) {
  ASSERT_TRUE(dbManager::init());
  PGuanka level;
  level.itemid = 101004003;
  level.gamemode = 3;
  level.hisBestScoreLg = 9999;
  ASSERT_TRUE(level.save());
  // Unset optional columns such as the saved games are left out of the record. `wkyBestScoreLg`
  // was not set here and appears with its default of 9999.
  EXPECT_EQ(dbHelpers::PGuanka2Json(*PGuanka::find(*level.id)), nlohmann::json({{"id", *level.id},
                                                                                {"itemid", 101004003},
                                                                                {"gamemode", 3},
                                                                                {"hisBestScoreLg", 9999},
                                                                                {"unlocked", 0},
                                                                                {"godUnlocked", 0},
                                                                                {"hisBestScoreNm", 0},
                                                                                {"wkyBestScoreNm", 0},
                                                                                {"wkyBestScoreLg", 9999}}));
  PItem item;
  item.itemid = 101001001;
  item.num = 3;
  // This item was not saved, so it has no id and the record has none either.
  EXPECT_EQ(dbHelpers::PItem2Json(item), nlohmann::json({{"itemid", 101001001}, {"num", 3}}));
  PUser user;
  EXPECT_EQ(dbHelpers::PUser2Json(user), nlohmann::json({{"isCur", 0}, {"uid", 0}, {"archiveTS", 0}}));
}

}  // namespace
