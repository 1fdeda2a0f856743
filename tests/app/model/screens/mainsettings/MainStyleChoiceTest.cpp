// The main-style choice: the style in use, what confirming leads to, and a
// paid switch, which changes gold, total and style together or nothing.
#include <gtest/gtest.h>

#include <vector>

#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/screens/mMainStyleChoice.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Exercises the main-style choice on a registered player: reading the stored style, the step after
// confirming, and the payment. The fixture gives each test a fresh world and cloud map, and
// setGold brings the balance to an exact figure through Request. The paid tests then compare gold,
// donated total and style after pay, first with the normal handler and then with one that refuses
// every cost.
class MainStyleChoiceTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    cloudKV::getInstance().init();
  }
  void TearDown() override {
    // cloudKV is one instance for the whole process. The last test expects a total of 0 without
    // setting it, so a total left by an earlier test must not reach it.
    cloudKV::getInstance().init();
    RequestWorld::TearDown();
  }
  void setGold(long long n) {
    // The old balance is taken off before n is added, so the result is n whatever the test held
    // before. This needs a handler that allows costs, so a refusing one is installed after
    // setGold.
    if (CurUser->gold() > 0) Request::costItem(101003001, CurUser->gold());
    if (n > 0) Request::accquireItems(json::array({{{"itemid", 101003001}, {"num", n}}}));
    ASSERT_EQ(CurUser->gold(), n);
  }
};

// A handler whose gold cannot be taken.
class NoCostHandler : public LocalRequestHandlerV1 {
 public:
  // Answers through the callback at once and does not call the base class, so no gold moves.
  void costItem(long long, long long, Done done) override {
    if (done) done(Request::failure(Request::ERR_GOLD_SHORT, "元宝不足"));
  }
};

TEST_F(MainStyleChoiceTest, TheStyleInUseAndTheConfirmStep) {
  struct Case {
    json stored;  // the record under "kMainSceneWhich"; null: unset
    const char* inUse;
  };
  // An unset record, an unknown scene, a scene that is not a string and a record that is not an
  // object all fall back to "sMainEasy".
  for (const Case& c : std::vector<Case>{{nullptr, "sMainEasy"},
                                         {{{"scene", "sMainEasy2"}}, "sMainEasy2"},
                                         {{{"scene", "sMainEasy"}}, "sMainEasy"},
                                         {{{"scene", "sMainNowhere"}}, "sMainEasy"},
                                         {{{"scene", 5}}, "sMainEasy"},
                                         {"sMainEasy2", "sMainEasy"}}) {
    GlobalSwitch::set("kMainSceneWhich", c.stored);
    EXPECT_EQ(mMainStyleChoice::styleInUse(), c.inUse) << c.stored.dump();
  }
  using Step = mMainStyleChoice::Step;
  EXPECT_EQ(mMainStyleChoice::confirmStep("sMainEasy", "sMainEasy"), Step::SameStyle);
  EXPECT_EQ(mMainStyleChoice::confirmStep("sMainEasy2", "sMainEasy"), Step::Confirm);
  EXPECT_EQ(mMainStyleChoice::confirmText(), "小主确定要献666个爱心吗？");
  // 1332 is two payments of 666.
  EXPECT_EQ(mMainStyleChoice::totalText(1332), "小主已捐善款：1332");
  const auto& o = mMainStyleChoice::options();
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0].scene, "sMainEasy");
  EXPECT_EQ(o[0].caption, "「重彩怀旧版」");
  EXPECT_EQ(o[1].scene, "sMainEasy2");
  EXPECT_EQ(o[1].preview, "mainSceneStyleChooser/dancaiban");
}

TEST_F(MainStyleChoiceTest, APaidSwitchMovesGoldTotalAndStyleTogether) {
  struct Case {
    long long gold;
    bool paid;
    long long goldAfter;
  };
  // 665 is one short of the price, 666 is just enough and leaves 0, and 1000 leaves 334.
  for (const Case& c : std::vector<Case>{{665, false, 665}, {666, true, 0}, {1000, true, 334}, {0, false, 0}}) {
    // Style and total are set again for each case because a paid case changes both. Starting from
    // 666, a paid switch must show 1332 and a refused one 666.
    mPlayerSettings::setMainScene("sMainEasy2");
    cloudKV::getInstance().set(mMainStyleChoice::kTotalKey, 666);
    setGold(c.gold);
    EXPECT_EQ(mMainStyleChoice::pay("sMainEasy"), c.paid) << c.gold;
    EXPECT_EQ(CurUser->gold(), c.goldAfter) << c.gold;
    // The count from dbCount must agree with the balance CurUser holds.
    EXPECT_EQ(dbCount(101003001), c.goldAfter) << c.gold;
    EXPECT_EQ(mMainStyleChoice::total(), c.paid ? 1332 : 666) << c.gold;
    EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), c.paid ? "sMainEasy" : "sMainEasy2") << c.gold;
  }
  // Every switch adds to the total, also a switch back.
  setGold(2000);
  cloudKV::getInstance().remove(mMainStyleChoice::kTotalKey);
  // With its key removed the total reads as 0.
  EXPECT_EQ(mMainStyleChoice::total(), 0);
  // The last case was refused and left "sMainEasy2" in use, yet this call is paid: pay charges for
  // the style already set as well. Telling the same style apart is confirmStep's part.
  ASSERT_TRUE(mMainStyleChoice::pay("sMainEasy2"));
  ASSERT_TRUE(mMainStyleChoice::pay("sMainEasy"));
  EXPECT_EQ(mMainStyleChoice::total(), 1332);
  EXPECT_EQ(GlobalSwitch::get(mMainStyleChoice::kTotalKey), 1332) << "kept in the settings store too";
  EXPECT_EQ(cloudKV::getInstance().serialize().value(mMainStyleChoice::kTotalKey, json()), 1332)
      << "and carried in the cloud map";
  EXPECT_EQ(CurUser->gold(), 2000 - 1332);
}

TEST_F(MainStyleChoiceTest, GoldThatCannotBeTakenChangesNothing) {
  setGold(1000);
  mPlayerSettings::setMainScene("sMainEasy2");
  // Installed after the gold and the style are in place, so the refusal meets pay alone.
  Request::setHandler(std::make_shared<NoCostHandler>());
  EXPECT_FALSE(mMainStyleChoice::pay("sMainEasy"));
  EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), "sMainEasy2");
  EXPECT_EQ(mMainStyleChoice::total(), 0);
}

}  // namespace
