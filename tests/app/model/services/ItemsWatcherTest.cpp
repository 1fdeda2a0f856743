// Reward items turned into their effects, unreadable reward entries, and the
// item-operation queue.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PItem.h"
#include "app/model/player/mItemsWatcher.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/services/mItemOperations.h"

namespace {

using nlohmann::json;

// Feeds reward arrays to mItemsWatcher::onRewardReceived and reads the effects back from the level
// rows, the PItem table, the timed power-up counts and the player settings. SetUp builds the
// world, registers a player and then reloads the timed power-up singleton, so counts from an
// earlier test do not leak in. The last test leaves rewards aside and drives the mItemOperations
// queue through its enabled switch.
class ItemsWatcherTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    registerPlayer();
    mTimedDaojuManager::getInstance().init();
  }
  // Yields a null json when the player has no row for the id, so a test can tell a missing item
  // from one with a zero count.
  json item(long long itemid) const {
    auto found = PItem::execute_sql("select * from PItem where itemid = ?", persistent::binds(std::int64_t{itemid}));
    return found.empty() ? json() : found.front();
  }
};

TEST_F(ItemsWatcherTest, EveryModeRewardUnlocksEveryLevel) {
  // The last three digits of the id name the mode (101008002 stands for mode 2), and 100 stands
  // for all of them.
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 101008100}, {"num", 1}}}));
  for (int mode : {14, 0, 2, 3, 7, 9, 12, 13}) EXPECT_EQ(guankaRow(mode)["unlocked"], 1) << mode;
}

TEST_F(ItemsWatcherTest, GoddessRewardUnlocksTheGoddessAndClaimsTheModesCards) {
  mItemsWatcher::onRewardReceived(
      json::array({{{"itemid", 101007003}, {"num", 1}}, {{"itemid", 101007012}, {"num", 1}}}));
  EXPECT_EQ(guankaRow(3)["godUnlocked"], 1);
  EXPECT_EQ(guankaRow(12)["godUnlocked"], 1);
  for (int i = 1; i <= 11; ++i) {
    // Card ids are built as 102, three digits of mode, three digits of card: mode 3 owns 102003001
    // to 102003011. The check on 102003012 below pins the upper end.
    const json card = item(102003000 + i);
    EXPECT_EQ(card["num"], 1) << i;
    EXPECT_EQ(card["state"], "CHAR_ILLUSTRATED_CLAIMED") << i;
  }
  EXPECT_TRUE(item(102003012).is_null());
  EXPECT_TRUE(PItem::execute_sql("select * from PItem where itemid >= 102012000 and itemid < 102013000").empty())
      << "mode 12 has no cards";

  // The suffix 100 again addresses all modes. Mode 9 shows that the two effects are independent:
  // its godUnlocked stays 0 while its cards are still granted.
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 101007100}, {"num", 1}}}));
  for (int mode : {0, 2, 7, 12, 13}) EXPECT_EQ(guankaRow(mode)["godUnlocked"], 1) << mode;
  EXPECT_EQ(guankaRow(9)["godUnlocked"], 0) << "no goddess in mode 9";
  EXPECT_EQ(item(102009010)["num"], 1) << "but its cards";
}

TEST_F(ItemsWatcherTest, TimedPowerUpAndNamecardRewards) {
  // The reward id and the power-up id share their last digits, so 101013002 with num 3 adds three
  // timed pieces of 101001002.
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 101013002}, {"num", 3}}}));
  EXPECT_EQ(mTimedDaojuManager::getInstance().count(101001002), 3);

  // Switching off comes first, so the true checked at the end has to come from 101010001 and not
  // from a default.
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 101010002}, {"num", 1}}}));
  EXPECT_FALSE(mPlayerSettings::isShowNamecardEnabledInGame());
  EXPECT_EQ(mPlayerSettings::isNamecardShowedInGame(), false);
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 101010001}, {"num", 1}}}));
  EXPECT_TRUE(mPlayerSettings::isShowNamecardEnabledInGame());
}

TEST_F(ItemsWatcherTest, UnreadableEntriesAreSkippedAndTheRestApplied) {
  datatest::LogCapture log;
  // Taken before the bad rewards, so that one comparison afterwards proves that no entry wrote
  // player data.
  const json before = snapshot();
  mItemsWatcher::onRewardReceived(json::array({
      {{"itemid", 101013002}, {"num", -3}},   // negative count
      {{"itemid", 101013009}, {"num", 3}},    // no such power-up
      {{"itemid", 101008050}, {"num", 1}},    // no such mode
      {{"itemid", 7}, {"num", 1}},            // outside the item-id scheme
      {{"itemid", "many"}, {"num", 1}},       // not a number
      {{"itemid", 101013001}, {"num", 1.5}},  // not a whole count
      "101008002",
  }));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(mTimedDaojuManager::getInstance().count(101001002), 0);
  EXPECT_EQ(mTimedDaojuManager::getInstance().count(101001009), 0);
  EXPECT_TRUE(log.contains("unreadable reward entry"));
  // An id that is well formed but names a mode without a level is logged with a message of its
  // own.
  EXPECT_TRUE(log.contains("no level of the mode"));

  mItemsWatcher::onRewardReceived(json{{"itemid", 101008002}});
  // The first entry has a foreign id and no num; the second spells both numbers as text and must
  // still unlock mode 2.
  mItemsWatcher::onRewardReceived(json::array({{{"itemid", 7}}, {{"itemid", "101008002"}, {"num", "1"}}}));
  EXPECT_EQ(guankaRow(2)["unlocked"], 1) << "a readable entry after a bad one still applies";
}

TEST_F(ItemsWatcherTest, ItemQueueRecordsWhileEnabledAndClears) {
  datatest::LogCapture log;
  mItemOperations::clear();
  EXPECT_TRUE(log.contains("mItemOperations::clear"));
  mItemOperations::addAccquireItemOperation(101001001, 2);
  mItemOperations::addSyncItemOperation(101003001, 5, "CHAR_ILLUSTRATED_CLAIMED");
  mItemOperations::setEnabled(false);
  // Dropped, not postponed: the queue still holds two entries after it is enabled again.
  mItemOperations::addAccquireItemOperation(101001001, 9);
  mItemOperations::setEnabled(true);
  const json ops = mItemOperations::getAllItemOperations();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0]["op"], "acq");
  EXPECT_EQ(ops[0]["num"], 2);
  EXPECT_EQ(ops[1]["op"], "syn");
  // The state passed in is not what the entry holds for this item; it comes back as "default".
  EXPECT_EQ(ops[1]["state"], "default");
  mItemOperations::clear();
  EXPECT_TRUE(mItemOperations::getAllItemOperations().empty());
}

}  // namespace
