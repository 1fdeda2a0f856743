// Buying a piece of clothing or a hairstyle: gold and piece in one transaction.
#include <gtest/gtest.h>

#include "app/db/PUser.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Both flags start false, so a purchase that calls neither callback shows as neither ok nor
// failed. errcode stays 0 unless a refusal carries an error object.
struct Outcome {
  bool ok = false;
  bool failed = false;
  int errcode = 0;
};

// The callbacks write into the local o by reference, so the outcome is complete only because the
// request answers before buyHuanzhuangItem returns.
Outcome buy(long long itemid) {
  Outcome o;
  Request::buyHuanzhuangItem(
      itemid, [&o](const Request::Response&) { o.ok = true; },
      [&o](const Request::Response& r) {
        o.failed = true;
        if (const json* e = Request::errorOf(r)) o.errcode = (*e)["errcode"].get<int>();
      });
  return o;
}

class BuyHuanzhuangItemTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    // The base world has to stand before registerPlayer, and the tests read CurUser straight away.
    RequestWorld::SetUp();
    registerPlayer();
  }
  // Gold is itself an item, 101003001, and num replaces the count instead of adding to it: 99
  // followed by 500 gives 500, not 599.
  void setGold(long long gold) { Request::syncItems(json::array({{{"itemid", 101003001}, {"num", gold}}})); }
};

// The piece costs 100: here 100 gold leaves 0, while 99 is refused in the next test.
TEST_F(BuyHuanzhuangItemTest, ExactGoldBuysThePieceOnceAndLeavesNoGold) {
  setGold(100);
  const Outcome o = buy(101015002);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(dbCount(101003001), 0);
  EXPECT_EQ(CurUser->countForItemid(101015002), 1);
  EXPECT_EQ(dbCount(101015002), 1);
  // Buying does not put the piece on.
  EXPECT_FALSE(CurUser->getItemByItemId(101015002)->isEquipped());
}

TEST_F(BuyHuanzhuangItemTest, RefusedPurchasesChangeNothing) {
  struct Case {
    const char* what;
    long long gold;
    long long itemid;
    int errcode;
  };
  const Case cases[] = {
      {"gold one short", 99, 101015002, Request::ERR_GOLD_SHORT},
      {"already owned", 500, 101015001, Request::ERR_BAD_ARGUMENT},
      {"a power-up item is not clothing", 500, 101001001, Request::ERR_BAD_ARGUMENT},
      {"a piece without its row", 500, 101015077, Request::ERR_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    setGold(c.gold);
    // Taken after setGold, so a difference can come only from the purchase.
    const json before = snapshot();
    const Outcome o = buy(c.itemid);
    EXPECT_TRUE(o.failed) << c.what;
    EXPECT_EQ(o.errcode, c.errcode) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
    EXPECT_EQ(CurUser->gold(), c.gold) << c.what;
  }
}

// The piece's row is written after the gold: a refused write rolls the gold back.
TEST_F(BuyHuanzhuangItemTest, AFailedWriteOfThePieceKeepsTheGold) {
  setGold(300);
  // The trigger matches this one itemid, so other inserts into PItem still pass.
  PUser::execute_sql(
      "create trigger refuse before insert on PItem when new.itemid = 101015002 "
      "begin select raise(abort, 'refused'); end");
  const json before = snapshot();
  const Outcome o = buy(101015002);
  EXPECT_TRUE(o.failed);
  EXPECT_EQ(o.errcode, Request::ERR_DATABASE);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CurUser->gold(), 300);
  // The player in memory must agree with the rolled-back tables.
  EXPECT_FALSE(CurUser->hasItem(101015002));
}

}  // namespace
