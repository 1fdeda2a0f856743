// The check-in dialog and its lantern off screen: the days of a streak, the
// claim with a fake network and archive (its order, the kept scroll, the
// refusals), a broken or finished streak, the reward displays and closing.
#include <gtest/gtest.h>

#include "PanelsWorld.h"
#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/cloudKV.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiBtnCheckin.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiCheckins.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/GameLog.h"

namespace {

using nlohmann::json;

// The fixture checks the dialog through the nodes it shows, not its inner state. `cards` reads
// which card each of the seven day nodes carries, and `states` builds the expected row, so a
// single comparison covers the whole week and its order.
class CheckinDialog : public panelstest::PanelsWorld {
 protected:
  static mCheckInRecord& record() { return mCheckInRecord::getInstance(); }
  // The 0.3 s tick lets the pop-in finish, so that positions and taps are tested on the dialog at
  // full scale. The pointer handed back is borrowed: the local shared pointer ends with this
  // function, so the pointer must not be used once the dialog has left the scene.
  uiCheckins* open() {
    auto dialog = uiCheckins::create();
    qv::ui::addToCenter(dialog, director().getRunningScene());
    tick(0.3f);
    return dialog.get();
  }
  // A stored streak of `days` claims, the last on the given day.
  void stored(int lastDay, std::vector<int> lots) {
    // The clock moves first because `now()` becomes the stored claim date, and `init` then makes
    // the record read what was stored. The clock stays on `lastDay`, so a test must move it on
    // before it opens the dialog for the next day.
    at(lastDay, 9);
    cloudKV::getInstance().set(mCheckInRecord::kCloudKey, json{{"date", now()}, {"progress", lots}});
    record().init();
  }
  // A missing day node and a day without a known card both give "none", which matches no expected
  // state. A broken list therefore fails the comparison instead of crashing the test.
  std::string cardOf(int k) const {
    engine::Node* day = find("day" + std::to_string(k));
    if (!day) return "none";
    for (const char* name : {"card_sChecked", "card_sToday", "card_sTillTomorrow"})
      if (day->getChildByName(name)) return name;
    return "none";
  }
  std::vector<std::string> cards() const {
    std::vector<std::string> out;
    for (int k = 1; k <= 7; ++k) out.push_back(cardOf(k));
    return out;
  }
  // With `states(2, true)` days 1 and 2 are checked, day 3 is today's and days 4 to 7 wait. With
  // `today` false day 3 waits as well. With 7 checked no day is left to be today's, so the flag
  // makes no difference.
  static std::vector<std::string> states(int checked, bool today) {
    std::vector<std::string> out;
    for (int k = 1; k <= 7; ++k)
      out.push_back(k <= checked ? "card_sChecked" : k == checked + 1 && today ? "card_sToday" : "card_sTillTomorrow");
    return out;
  }
};

TEST_F(CheckinDialog, WithNoStreakDayOneIsTodayTheListOpensAtTheTopAndTheLanternIsMarked) {
  auto* dialog = open();
  EXPECT_EQ(cards(), states(0, true));
  EXPECT_EQ(dialog->rewardItems().size(), 7u);
  auto* sv = dialog->sv();
  ASSERT_NE(sv, nullptr);
  // The container's y runs from `minContainerY()`, where the top of the list shows, up to 0, where
  // the bottom shows.
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, sv->minContainerY()) << "day 1 at the top";
  EXPECT_TRUE(shows("七日签到"));
  EXPECT_TRUE(shows("第壹日"));
  EXPECT_TRUE(shows("第柒日"));
  EXPECT_TRUE(shows("断签将重新开始哦"));
  EXPECT_TRUE(shows("吉时已到小礼奉上"));
  EXPECT_EQ(checkinReports(), (std::vector<std::string>{"show", "today_ready"}));
  EXPECT_FLOAT_EQ(dialog->contentLayer()->getScale(), 1.f) << "popped in";

  // The lantern is not added to a scene here: it must carry its marker as soon as it is made.
  auto lantern = QVView::make<uiBtnCheckin>();
  EXPECT_NE(lantern->marker(), nullptr);
}

TEST_F(CheckinDialog, AClaimOnlineGrantsInOrderAndKeepsTheListWhereItWas) {
  online(true);
  auto lantern = QVView::make<uiBtnCheckin>();
  director().getRunningScene()->addChild(lantern);
  auto* dialog = open();
  // The list is moved 100 away from its opening place, so a claim that rebuilt the list and
  // scrolled it back to the top would fail the position check below.
  dialog->sv()->setInnerContainerPosition({0, dialog->sv()->minContainerY() + 100});
  const long long gold = CurUser->gold();

  std::vector<std::string> order;
  // The expectations sit inside the listeners because they concern the moment of the event. After
  // the tap the gold, the tip and the record have all changed, and their order could no longer be
  // seen.
  record().events()->addEventListener(mCheckInRecord::kStateChanged, [&](const qv::QvEvent&) {
    order.push_back("recorded");
    EXPECT_EQ(CurUser->gold(), gold) << "the reward follows the check-in";
    EXPECT_FALSE(shows("+20"));
  });
  // By the time the items change, both the tip and the "day1" report must already be out. Together
  // with the listener above this fixes the sequence: record, tip and report, then grant.
  CurUser->component<components::Event>()->addEventListener(kvq::EVT_ITEM_UPDATED, [&](const qv::QvEvent&) {
    order.push_back("items");
    EXPECT_TRUE(shows("+20")) << "the gold tip comes before the grant";
    EXPECT_EQ(checkinReports().back(), "day1");
  });
  // Earlier steps may already have uploaded, so the test compares the growth in calls and not the
  // total.
  const std::size_t uploadsBefore = callsOf("uploadCloudArchive").size();
  tap(find("todayButton"));

  EXPECT_EQ(order.front(), "recorded");
  EXPECT_EQ(order.at(1), "items");
  EXPECT_EQ(CurUser->gold(), gold + 20);
  EXPECT_EQ(dbCount(kvq::ITEMID_GOLD), gold + 20);
  EXPECT_EQ(record().progressIndex(), 1);
  EXPECT_EQ(cards(), states(1, false)) << "day 2 waits for tomorrow";
  EXPECT_TRUE(shows("吉时未到"));
  const std::string fortune = record().lotConf(record().progressAt(1))->shortdesc();
  EXPECT_TRUE(shows(fortune));
  EXPECT_EQ(find("day1")->getChildByName("card_sChecked")->getChildByName("reward"), nullptr)
      << "a claimed day shows its fortune, not its reward";
  EXPECT_FLOAT_EQ(dialog->sv()->getInnerContainerPosition().y, dialog->sv()->minContainerY() + 100);
  EXPECT_EQ(lantern->marker(), nullptr) << "the lantern heard the record";
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), uploadsBefore + 2) << "the record's upload, then the check's";
  EXPECT_NE(find("uiCheckins"), nullptr) << "a claim leaves the dialog open";
  // Both listeners hold references to locals of this test, while the record is a singleton that
  // outlives it. Left in place, they would write into a dead vector at the next claim.
  record().events()->removeAllEventListeners();
  CurUser->component<components::Event>()->removeAllEventListeners();
}

TEST_F(CheckinDialog, OfflineOrAlreadyClaimedTheTapChangesNothing) {
  auto* dialog = open();
  // The snapshot is taken with the dialog already open, so the later comparison covers the effects
  // of the tap alone.
  const json before = snapshot();
  tap(find("todayButton"));
  EXPECT_NE(find("uiNoInternetTip"), nullptr);
  EXPECT_EQ(record().progressIndex(), 0);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(cardOf(1), "card_sToday") << "today's card can be tapped again";

  // Claimed elsewhere while the dialog stood open.
  online(true);
  // This claims through the record, past the dialog, and the second snapshot is taken after it.
  // Whatever the stale dialog then does has to leave that state as it is.
  record().checkin();
  const json claimed = snapshot();
  // The handler is called directly with the reward it would grant, as if the touch had just ended
  // on today's card. The 20 gold must not be paid a second time.
  dialog->_checkin(nullptr, engine::ui::Widget::TouchEventType::ENDED, {kvq::ITEMID_GOLD, 20});
  EXPECT_TRUE(shows("今天已经签到了"));
  EXPECT_EQ(record().progressIndex(), 1);
  EXPECT_EQ(snapshot(), claimed);
}

TEST_F(CheckinDialog, ABrokenFutureOrUnreadableStoredStreakStartsAgainAtDayOne) {
  // The dialog is opened on the 20th. A last claim on the 18th leaves the 19th missed, one on the
  // 19th would continue the streak were its week not full, and one on the 22nd lies ahead of the
  // clock.
  const json day18 = requesttest::localMillis(2026, 12, 18, 9);
  const json day19 = requesttest::localMillis(2026, 12, 19, 9);
  const json day22 = requesttest::localMillis(2026, 12, 22, 9);
  struct Case {
    const char* what;
    json record;
    bool unreadable;
  } cases[] = {
      {"a whole day missed", {{"date", day18}, {"progress", {1, 2}}}, false},
      {"seven days done yesterday", {{"date", day19}, {"progress", {1, 2, 3, 1, 2, 3, 1}}}, false},
      {"claimed in the future", {{"date", day22}, {"progress", {1, 2}}}, false},
      {"a date that is no number", {{"date", "yesterday"}, {"progress", {1, 2}}}, true},
      {"lots that are no numbers", {{"date", day19}, {"progress", {"a", 2}}}, true},
      {"not a record at all", json::array({1, 2}), true},
  };
  for (const Case& c : cases) {
    // Each case has its own log, made before `init` reads the record. A message from one case
    // cannot satisfy the next, and the readable records are also checked for staying silent.
    testsupport::GameLog log(tmp_.path());
    cloudKV::getInstance().set(mCheckInRecord::kCloudKey, c.record);
    record().init();
    at(20);
    open();
    EXPECT_EQ(cards(), states(0, true)) << c.what;
    EXPECT_EQ(record().progressIndex(), 0) << c.what;
    EXPECT_EQ(log.mentions("unreadable check-in record"), c.unreadable) << c.what;
    // A fresh scene drops this case's dialog; otherwise `find` could return day nodes of an
    // earlier case.
    runScene();
  }
}

TEST_F(CheckinDialog, AnEmptyRewardTableShowsTheEmptyPanelAndItStillCloses) {
  testsupport::GameLog log(tmp_.path());
  setTable("client_config/checkinReward.json", json::array());
  // The configuration is read again after the table is replaced, as the dialog takes its days from
  // the loaded configuration and not from the file.
  ConfigManager::getInstance().initCheckinrewardConf();
  auto* dialog = open();
  EXPECT_TRUE(dialog->rewardItems().empty());
  EXPECT_EQ(find("days"), nullptr);
  EXPECT_NE(find("panel"), nullptr);
  EXPECT_TRUE(log.mentions("has no day"));
  dialog->_dismiss(0);
  // The 0.25 s tick carries the closing animation to its end, and the empty tick gives the removal
  // a further frame before the dialog is looked for.
  tick(0.25f);
  tick(0.f);
  EXPECT_EQ(find("uiCheckins"), nullptr);
}

TEST_F(CheckinDialog, AnUnbrokenStreakContinuesAndTheListOpensLowerForLongerStreaks) {
  // The list opens 25 percent lower for each claimed day, up to 100. With a `minContainerY()` of
  // -400 the range is 400: one claim gives y = -300, two give -200, and four or six both rest at
  // 0, the bottom.
  const std::pair<int, float> cases[] = {{1, 25}, {2, 50}, {4, 100}, {6, 100}};
  for (auto [claimed, percent] : cases) {
    stored(19, std::vector<int>(static_cast<std::size_t>(claimed), 2));
    at(20);
    auto* dialog = open();
    EXPECT_EQ(cards(), states(claimed, true)) << claimed;
    auto* sv = dialog->sv();
    const float range = -sv->minContainerY();
    EXPECT_NEAR(sv->getInnerContainerPosition().y, sv->minContainerY() + range * percent / 100.f, 0.5f) << claimed;
    runScene();
  }
}

TEST_F(CheckinDialog, TheSeventhClaimFillsTheWeekUntilTomorrowRestartsIt) {
  online(true);
  // Six claims end on the 19th, so the tap on the 20th is the seventh and pays the +100 of the
  // last reward row.
  stored(19, {1, 2, 3, 1, 2, 3});
  at(20);
  open();
  tap(find("todayButton"));
  EXPECT_EQ(cards(), states(7, false));
  EXPECT_TRUE(shows("+100"));
  runScene();
  // Only the clock moves, and the record is not read again. A full week has no eighth day, so the
  // next day shows day 1 as today's.
  at(21);
  open();
  EXPECT_EQ(cards(), states(0, true));
}

TEST_F(CheckinDialog, LaterLotsDifferFromTheFirstDays) {
  online(true);
  // Seven claims on consecutive days fill the week without opening a dialog. The test world has
  // three lots, so days 2 to 7 share the two that are left: they may repeat one another, but not
  // day 1.
  for (int day = 10; day < 17; ++day) {
    at(day);
    record().checkin();
  }
  ASSERT_EQ(record().progressIndex(), 7);
  for (int k = 2; k <= 7; ++k) EXPECT_NE(record().progressAt(k), record().progressAt(1)) << k;
}

TEST_F(CheckinDialog, RewardsShowIngotsForGoldTheItemIconAndACountOnlyAboveOne) {
  auto* dialog = open();
  // Gold is drawn as three ingots whatever the amount, so three children mean that no count was
  // added. The other items differ by their `count` child alone.
  auto gold = dialog->_createRewardInfoUi({kvq::ITEMID_GOLD, 1});
  EXPECT_EQ(gold->getChildrenCount(), 3u) << "three ingots and no count";
  auto gold2 = dialog->_createRewardInfoUi({kvq::ITEMID_GOLD, 100});
  ASSERT_NE(gold2->getChildByName("count"), nullptr);
  auto one = dialog->_createRewardInfoUi({101001002, 1});
  EXPECT_EQ(one->getChildByName("count"), nullptr);
  auto two = dialog->_createRewardInfoUi({101001001, 2});
  EXPECT_NE(two->getChildByName("count"), nullptr);
}

TEST_F(CheckinDialog, OnlyTheDimLayerClosesTheDialog) {
  open();
  tap(find("panel"));
  // The wait is longer than the 0.25 s a closing takes, so a tap on the panel that did start one
  // would be noticed here.
  tick(0.3f);
  EXPECT_NE(find("uiCheckins"), nullptr);
  // The touch is sent by position because `tap` aims at a node, and this corner lies outside the
  // panel.
  const engine::Vec2 corner{10, 10};
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(8, corner);
  d.handleTouchEnded(8, corner);
  tick(0.1f);
  EXPECT_NE(find("uiCheckins"), nullptr) << "it shrinks first";
  tick(0.15f);
  tick(0.f);
  EXPECT_EQ(find("uiCheckins"), nullptr);
}

TEST_F(CheckinDialog, AClaimThatRecordsNothingGivesNothing) {
  testsupport::GameLog log(tmp_.path());
  // Being online rules out the network refusal, which leaves the empty lot table as the cause of
  // the failed claim.
  online(true);
  setTable("client_config/checkinRes.json", json::array());
  ConfigManager::getInstance().initCheckinresConf();
  record().init();  // no lots to draw
  open();
  const json before = snapshot();
  tap(find("todayButton"));
  EXPECT_EQ(record().progressIndex(), 0);
  EXPECT_FALSE(shows("+20"));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(log.mentions("no reward given"));
}

TEST_F(CheckinDialog, TheLanternFollowsTheStyleAndTheRecordWithOneMarker) {
  mPlayerSettings::setMainScene("sMainEasy");
  EXPECT_EQ(uiLantern::lanternImage(), "levelui/denglong");
  mPlayerSettings::setMainScene("sMainEasy2");
  EXPECT_EQ(uiLantern::lanternImage(), "levelui/denglong1");

  auto lantern = QVView::make<uiBtnCheckin>();
  director().getRunningScene()->addChild(lantern);
  // Checking again while the marker is up must not add another, hence the count of `tishi` nodes
  // below.
  lantern->checkState();
  lantern->checkState();
  EXPECT_EQ(lantern->btn()->findAllByName("tishi").size(), 1u);
  tick(0.5f);
  EXPECT_NEAR(lantern->marker()->getScale(), 1.2f, 1e-4);

  online(true);
  record().checkin();
  EXPECT_EQ(lantern->marker(), nullptr);
  at(21);  // a new day alone raises nothing
  EXPECT_EQ(lantern->marker(), nullptr);
  // The record is stored back unchanged, with its claim still dated the 20th. Once the reload
  // event makes the lantern look again on the 21st, a new day is open and the marker returns.
  cloudKV::getInstance().set(mCheckInRecord::kCloudKey, record().serialize());
  uifunc::dispatchEvent("onCloudKVDeserialized");
  EXPECT_NE(lantern->marker(), nullptr) << "a reload tells the lantern";

  tap(lantern->btn());
  EXPECT_NE(find("uiCheckins"), nullptr);
}

}  // namespace

namespace {

class CheckinOnEntry : public panelstest::PanelsWorld {
 protected:
  void SetUp() override {
    PanelsWorld::SetUp();
    for (const char* key : {"xinxiu", "davuduzi", "huanghou", "huangzi", "moshen"})
      GlobalSwitch::set(std::string("MainGuide_") + key, true);
    app_ = std::make_unique<AppBase>();
  }
  // The scene is replaced and ticked while the application still exists, so the views it entered
  // leave before it is destroyed.
  void TearDown() override {
    runScene();
    tick(0);
    app_.reset();
    PanelsWorld::TearDown();
  }
  std::unique_ptr<AppBase> app_;
};

// Three entries vary one condition at a time: offline, online with today open, then online with
// today claimed. The empty tick after each gives the new screen a frame to open the dialog.
TEST_F(CheckinOnEntry, TheMainScreenOpensTheDialogOnlyWhileTodayIsOpenAndTheNetworkIsUp) {
  app_->enterSceneWithOptionsDirectly("sMainEasy2");
  tick(0);
  EXPECT_EQ(find("uiCheckins"), nullptr) << "offline: no dialog";
  online(true);
  app_->enterSceneWithOptionsDirectly("sMainEasy2");
  tick(0);
  EXPECT_NE(find("uiCheckins"), nullptr);
  mCheckInRecord::getInstance().checkin();
  app_->enterSceneWithOptionsDirectly("sMainEasy");
  tick(0);
  EXPECT_EQ(find("uiCheckins"), nullptr) << "claimed today";
}

}  // namespace
