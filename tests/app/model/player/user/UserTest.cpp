// CurUser's merge of response bodies, its events, and the owned-item object.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/db/dbHelpers.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayer.h"
#include "app/net/PublisherLink.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/cloudKV.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::RequestWorld;

// Each test starts with player 3, who owns 40 gold (item 101003001) and two pieces of item
// 101001001. Later bodies merge into that state.
class UserTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    cloudKV::getInstance().init();
    user = std::make_shared<User>();
    user->networkUpdate({{"id", 3},
                         {"items", json::array({{{"id", 1}, {"itemid", 101003001}, {"num", 40}},
                                                {{"id", 2}, {"itemid", 101001001}, {"num", 2}}})}});
    // The listener is added after the first merge, so events holds only what the test itself
    // causes.
    user->addEventListener(kvq::EVT_ITEM_UPDATED, [this](const qv::QvEvent& e) { events.push_back(e.json()); });
  }
  void TearDown() override {
    // cloudKV is a process-wide singleton, so it is initialised again here as well as in SetUp,
    // while the base fixture is still up.
    cloudKV::getInstance().init();
    RequestWorld::TearDown();
  }
  std::shared_ptr<User> user;
  std::vector<json> events;
};

TEST_F(UserTest, ItemRowsMergeByRowIdAndRaiseOneEventEach) {
  // One body with three cases: gold rises from 40 to 55, a row falls to 0, and a row with itemid 0
  // is skipped without an event.
  user->networkUpdate({{"id", 3},
                       {"items", json::array({{{"id", 1}, {"itemid", 101003001}, {"num", 55}, {"delta", 15}},
                                              {{"id", 2}, {"itemid", 101001001}, {"num", 0}},
                                              {{"id", 9}, {"itemid", 0}, {"num", 5}}})}});
  EXPECT_EQ(user->gold(), 55);
  EXPECT_FALSE(user->hasItem(101001001)) << "a row with num 0 removes the item";
  EXPECT_EQ(user->countForItemid(101001001), 0);
  // dnum repeats the row's delta and is 0 when the row has none. It is not worked out from the
  // counts: the second item drops from 2 to 0, yet reports 0.
  EXPECT_EQ(events, (std::vector<json>{{{"itemid", 101003001}, {"dnum", 15}}, {{"itemid", 101001001}, {"dnum", 0}}}));
}

TEST_F(UserTest, ARowWithoutNumOrStateKeepsThem) {
  user->networkUpdate({{"id", 3}, {"items", json::array({{{"id", 1}, {"itemid", 101003001}}})}});
  EXPECT_EQ(user->gold(), 40);
  EXPECT_EQ(user->getItemById(1)->getState(), "default");
  EXPECT_EQ(user->getItemById(1)->getName(), "元宝");
}

TEST_F(UserTest, GoldWithoutAGoldRowIsZero) {
  // A user who has merged no body reads as id -1 and archive time -1, with no gold and no levels
  // unlocked.
  User fresh;
  EXPECT_EQ(fresh.gold(), 0);
  EXPECT_EQ(fresh.getId(), -1);
  EXPECT_EQ(fresh.getArchiveTS(), -1);
  EXPECT_FALSE(fresh.isGuankaUnlocked(101004000));
}

TEST_F(UserTest, EveryMergedBodyMarksTheArchiveButAnotherPlayersBodyIsIgnoredWhole) {
  // The merge in SetUp has already marked the archive, so the flag must be cleared before it can
  // show anything.
  publisherLink().setUploadDirty(false);
  user->networkUpdate({{"id", 4}, {"items", json::array({{{"id", 1}, {"itemid", 101003001}, {"num", 1}}})}});
  EXPECT_FALSE(publisherLink().isUploadDirty());
  EXPECT_EQ(user->gold(), 40);
  EXPECT_TRUE(events.empty());
  // A body carrying nothing but the matching id still counts as merged and marks the archive.
  user->networkUpdate({{"id", 3}});
  EXPECT_TRUE(publisherLink().isUploadDirty());
}

TEST_F(UserTest, ABodyWithIdMinusOneIsABrokenInvariant) {
  // -1 is the id of a user not yet filled in, so a body with it throws instead of being ignored
  // like another player's.
  EXPECT_THROW(user->networkUpdate({{"id", -1}}), qv::AssertionError);
}

TEST_F(UserTest, KeyValueStoreIsReplacedWholeAndCheckinHistoryOnlyGrows) {
  user->networkUpdate({{"id", 3}, {"kvstore", {{"a", 1}, {"off", false}}}, {"checkinHistory", {{"2026121", true}}}});
  EXPECT_EQ(user->getKV("off", "dflt"), "dflt") << "a stored false reads as the default";
  EXPECT_EQ(user->getKV("a"), 1);
  // The new kvstore drops "a", which then reads as the default. The check-in history is joined
  // instead: the false for 2026121 doesn't undo the earlier true, and 2026122 is added.
  user->networkUpdate(
      {{"id", 3}, {"kvstore", {{"b", 2}}}, {"checkinHistory", {{"2026121", false}, {"2026122", true}}}});
  EXPECT_EQ(user->getKV("a", 0), 0);
  EXPECT_EQ(user->getKV("b"), 2);
  EXPECT_EQ(user->getCheckinHistory(), (json{{"2026121", true}, {"2026122", true}}));
}

TEST_F(UserTest, LevelRecordsAreUpdatedInPlace) {
  user->networkUpdate({{"id", 3}, {"guankas", json::array({{{"id", 7}, {"itemid", 101004002}, {"gamemode", 2}}})}});
  auto held = user->getGuankaByItemid(101004002);
  ASSERT_TRUE(held);
  user->networkUpdate(
      {{"id", 3},
       {"guankas", json::array({{{"id", 7}, {"itemid", 101004002}, {"unlocked", 1}, {"hisBestScoreNm", 90}}})}});
  // Compares pointers: the second body has to change the existing record, so code that holds one
  // sees the new score and unlock without asking again.
  EXPECT_EQ(user->getGuankaByItemid(101004002), held);
  EXPECT_TRUE(held->unlocked);
  EXPECT_EQ(held->hisBestScoreNm, 90);
  EXPECT_EQ(user->unlockedGuankaCount(), 1);
}

TEST_F(UserTest, LocalUserCloudMapAndSocialUserAreCopied) {
  user->networkUpdate({{"id", 3},
                       {"localuser", {{"usertype", "USERTYPE_V2"}, {"archiveTS", 1234}}},
                       {"cloudKV", {{"kFoo", 5}}},
                       {"ktuser", "kt-9"}});
  EXPECT_EQ(user->getUserType(), "USERTYPE_V2");
  EXPECT_EQ(user->getArchiveTS(), 1234);
  EXPECT_EQ(cloudKV::getInstance().get("kFoo"), 5);
  EXPECT_EQ(user->getKTPlayUserId(), "kt-9");
  // An empty localuser clears what the earlier one set: the type is gone and the archive time is
  // back to -1.
  user->networkUpdate({{"id", 3}, {"localuser", json::object()}});
  EXPECT_FALSE(user->getUserType());
  EXPECT_EQ(user->getArchiveTS(), -1);
}

TEST_F(UserTest, PublisherLoginSetsTheStateAndRaisesTheLoginEvent) {
  int logins = 0;
  user->addEventListener(kvq::EVT_USER_LOGIN, [&logins](const qv::QvEvent&) { ++logins; });
  EXPECT_FALSE(user->isLoggedIn());
  EXPECT_EQ(user->getUserId(), "");
  user->onQuenloLogin({{"loginType", 2}, {"loginData", {{"user_id", "u1"}, {"nickname", "小主"}}}});
  EXPECT_TRUE(user->isLoggedIn());
  EXPECT_FALSE(user->isTourist());
  EXPECT_EQ(user->getUserId(), "u1");
  EXPECT_EQ(user->getNickname(), "小主");
  // Checked before the second login below, which would raise the event again.
  EXPECT_EQ(logins, 1);
  // Login type 0 makes the player a tourist, and the body may come without loginData.
  user->onQuenloLogin({{"loginType", 0}});
  EXPECT_TRUE(user->isTourist());
  user->setNickname("新");
  EXPECT_EQ(user->getNickname(), "新");
}

TEST_F(UserTest, EquippingASecondItemOfTheSlotReplacesTheFirst) {
  // The slot is the item id without its last three digits: 101016001 and 101016002 share slot
  // 101016, while 101015001 sits in 101015.
  auto hairA = std::make_shared<ItemBase>(101016001);
  auto hairB = std::make_shared<ItemBase>(101016002);
  auto dress = std::make_shared<ItemBase>(101015001);
  std::vector<json> equipped;
  auto h = uifunc::addListener("onItemEquipped", [&equipped](const qv::QvEvent& e) { equipped.push_back(e.json()); });
  hairA->equip();
  dress->equip();
  EXPECT_TRUE(hairA->isEquipped());
  hairB->equip();
  EXPECT_FALSE(hairA->isEquipped());
  EXPECT_TRUE(hairB->isEquipped());
  EXPECT_TRUE(dress->isEquipped());
  EXPECT_EQ(cloudKV::getInstance().get(kvq::kHuanzhuangSlots), (json{{"101015", 101015001}, {"101016", 101016002}}));
  // Putting on the second hair raises one event, for the new item; the one it replaces is not
  // announced under this name.
  EXPECT_EQ(equipped, (std::vector<json>{101016001, 101015001, 101016002}));
  // The listener refers to the local vector, so it has to go before the test returns.
  uifunc::removeListener(h);
}

TEST_F(UserTest, ItemDataAndMergeRule) {
  auto a = user->getItemById(2);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->data(), (json{{"id", 2}, {"num", 2}, {"name", "鹤顶红"}, {"itemid", 101001001}, {"state", "default"}}));
  // This item has no row id yet and is in the default state, which is enough to merge with a
  // stored one of the same itemid.
  ItemBase other(101001001);
  EXPECT_TRUE(a->canMerge(other));
  other.fullUpdate({{"id", 5}, {"state", "CHAR_ILLUSTRATED_CLAIMED"}});
  EXPECT_FALSE(a->canMerge(other));
  // A row id may be set once. With 5 in place, a row with id 6 belongs to another item and throws.
  EXPECT_THROW(other.fullUpdate({{"id", 6}}), qv::AssertionError);
}

TEST_F(UserTest, NewlyInstalledStaysTrueForTheWholeFirstRun) {
  // The answer is settled when init runs, not when the player registers, so it holds until the
  // next init finds a registered player.
  mPlayer::init();
  EXPECT_TRUE(mPlayer::isNewlyInstalled());
  registerPlayer();
  EXPECT_TRUE(mPlayer::isNewlyInstalled());
  mPlayer::init();  // the next start
  EXPECT_FALSE(mPlayer::isNewlyInstalled());
}

}  // namespace
