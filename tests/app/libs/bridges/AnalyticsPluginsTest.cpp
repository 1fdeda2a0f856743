// The analytics plug-ins on a fake game-scene host, with the Umeng bridge on
// its Android road so every report can be read off a fake native class; and
// the Umeng bridge's own call forms on both phones.
#include <gtest/gtest.h>

#include <optional>

#include "BridgeTestSupport.h"
#include "app/components/GameObject.h"
#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/ga/ga.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/mGuanka.h"
#include "app/utilities/TimeService.h"
#include "app/views/plugins/AnalyticsHost.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Clock.h"

namespace {

using namespace bridgetest;
using engine::platform::Kind;

// Class path in the slash form that JNI uses. The fake is registered under it in SetUp.
const std::string kUmeng = "com/palace/merge/Taverlind/UMengBridge";

// Stands in for the game scene in both its roles: as a GameObject it takes the plug-ins as
// components, and as an AnalyticsHost it answers their questions. The overrides just return the
// public fields, so a test sets up a situation by assigning to them.
class FakeScene : public GameObject, public AnalyticsHost {
 public:
  int mode = 1;
  std::shared_ptr<const GuankaiosConf> row;
  std::shared_ptr<mGuanka> level;
  long long points = 0;
  std::string type = kvq::GAMETYPE_NORMAL;
  std::string readable = "nm";

  int gamemode() const override { return mode; }
  std::shared_ptr<const GuankaiosConf> conf() const override { return row; }
  std::shared_ptr<mGuanka> guanka() const override { return level; }
  long long score() const override { return points; }
  std::string getGameType() const override { return type; }
  std::string getGameTypeReadableName() const override { return readable; }
};

// Puts two level rows and three item rows behind the ConfigManager, turns the platform to Android
// and prepares a template scene. Tests bind plug-ins to that scene or to a copy of it, then read
// the recorded calls as text.
class AnalyticsPluginsTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The first level names gamemode 2 as its next, which is the second row. The second has -1,
    // meaning that no level follows.
    files["client_config/guankaIOS.json"] =
        R"([{"id":101004001,"gamemode":1,"ename":"xinxiu","nextMode":2},
            {"id":101004002,"gamemode":2,"ename":"suiyu","nextMode":-1}])";
    files["client_config/daojuIOS.json"] =
        R"([{"id":101001001,"shortename":"hdh"},{"id":101001002,"shortename":"hm"},{"id":101001003,"shortename":"jh"}])";
    // The reader holds a pointer to this fixture and looks up the map at each call, so a test can
    // replace a file's text later on. TearDown has to remove it before the fixture is destroyed.
    ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    // Drops rows kept from an earlier test. It has to come before the first lookup below, or that
    // could answer from old data.
    ConfigManager::getInstance().reset();
    engine::platform::setCurrent(Kind::Android);
    // The methods whose calls the tests expect to find in javaCalls.
    fakeJava(kUmeng, {"eventCount1", "eventCalc0", "eventCalc1", "unlockGodness", "umMarkFirstTimeEnterGame",
                      "bonusCoin", "beginLogPageView"});
    scene.row = ConfigManager::getInstance().getGuankaConfById(101004001);
    scene.level = mGuanka::create(101004001);
    // The counters depend on this flag, so it is on by default and tests switch it off where
    // needed.
    scene.level->hasGodness = true;
  }
  void TearDown() override {
    // The hook is static and would carry over into the next test.
    pluginGA::isNewlyInstalled() = nullptr;
    // Removing the reader and then resetting leaves neither the pointer to this fixture nor its
    // rows behind.
    ConfigManager::getInstance().setFileReader({});
    ConfigManager::getInstance().reset();
    BridgeTest::TearDown();
  }
  // A fresh host with the template scene's fields.
  void copyInto(FakeScene& h) const {
    // The level is shared through its pointer, so a change made in one scene is seen by the other.
    // Components are not copied, so the new host starts without plug-ins.
    h.mode = scene.mode;
    h.row = scene.row;
    h.level = scene.level;
    h.points = scene.points;
    h.type = scene.type;
    h.readable = scene.readable;
  }
  // Binding sends a play-state report by itself, so a test that compares the full list clears
  // javaCalls after this call.
  std::shared_ptr<pluginUM> bindUM() {
    auto um = std::make_shared<pluginUM>();
    scene.addComponent(um);
    return um;
  }
  // "method:arg|arg|..." of every Android call so far.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const auto& c : javaCalls) {
      std::string line = c.method + ":";
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (i) line += "|";
        // The index says which type the argument has: 0 a string, 1 a float, 2 a bool and
        // otherwise an int. Floats are cut to whole numbers, so 321.0 reads as 321 and a fraction
        // would not show.
        const auto& a = c.args[i];
        if (a.index() == 0)
          line += std::get<std::string>(a);
        else if (a.index() == 1)
          line += std::to_string(static_cast<long long>(std::get<float>(a)));
        else if (a.index() == 2)
          line += std::get<bool>(a) ? "true" : "false";
        else
          line += std::to_string(std::get<int>(a));
      }
      out.push_back(line);
    }
    return out;
  }

  std::map<std::string, std::string> files;
  FakeScene scene;
};

// The state combines two questions: is the next level unlocked, and is this level's god. With a
// nextMode of -1 there is no next level, so the answer depends on the god alone.
TEST_F(AnalyticsPluginsTest, BindingReportsThePlayStateOnce) {
  struct Case {
    int nextMode;
    bool nextUnlocked, godUnlocked;
    const char* state;
  } cases[] = {{2, true, true, "all"},
               {2, true, false, "next_guanka"},
               {2, false, true, "godness"},
               {-1, false, true, "godness"},
               {-1, false, false, "none"}};
  for (const auto& c : cases) {
    javaCalls.clear();
    // A new user has nothing unlocked, which removes what the previous case granted.
    CurUser = std::make_shared<User>();
    // Goes through the same update path as server data. The item is the level that nextMode 2
    // points to.
    if (c.nextUnlocked)
      CurUser->networkUpdate({{"guankas", {{{"itemid", 101004002}, {"gamemode", 2}, {"unlocked", 1}}}}});
    files["client_config/guankaIOS.json"] =
        nlohmann::json::array({{{"id", 101004001}, {"gamemode", 1}, {"ename", "xinxiu"}, {"nextMode", c.nextMode}},
                               {{"id", 101004002}, {"gamemode", 2}, {"ename", "suiyu"}, {"nextMode", -1}}})
            .dump();
    // The text of the file has just changed, so the cached rows must go and the row be fetched
    // again. Otherwise the scene would keep the previous case's nextMode.
    ConfigManager::getInstance().reset();
    scene.row = ConfigManager::getInstance().getGuankaConfById(101004001);
    scene.level->godUnlocked = c.godUnlocked;
    FakeScene host;
    copyInto(host);
    auto um = std::make_shared<pluginUM>();
    host.addComponent(um);
    // Compares the whole list, so a second report or one of another kind fails as well.
    EXPECT_EQ(reports(), std::vector<std::string>{std::string("eventCount1:playState_xinxiu_nm|state|") + c.state})
        << c.state;
  }
}

// The first case meets all three conditions and each of the others breaks exactly one, which shows
// that every condition stops the counting by itself.
TEST_F(AnalyticsPluginsTest, CountersGrowOnlyWhileTheGodIsLockedOutsideTheColdPalace) {
  struct Case {
    bool hasGodness, godUnlocked;
    const char* type;
    bool counts;
  } cases[] = {{true, false, kvq::GAMETYPE_NORMAL, true},
               {false, false, kvq::GAMETYPE_NORMAL, false},
               {true, true, kvq::GAMETYPE_NORMAL, false},
               {true, false, kvq::GAMETYPE_LENGGONG, false}};
  for (const auto& c : cases) {
    // Setting without a value empties the key. Counts from the case before would otherwise add up.
    GlobalSwitch::set("kFailuresToUnlockGodness_1");
    GlobalSwitch::set("kDaojuUsageToUnlockGodness_1");
    scene.level->hasGodness = c.hasGodness;
    scene.level->godUnlocked = c.godUnlocked;
    scene.type = c.type;
    FakeScene host;
    copyInto(host);
    auto um = std::make_shared<pluginUM>();
    host.addComponent(um);
    // Two new games and one item used give each counter a different expected value.
    um->umOnNewGame();
    um->umOnNewGame();
    um->umOnDaojuReallyUsed(101001002);
    if (c.counts) {
      EXPECT_EQ(GlobalSwitch::get("kFailuresToUnlockGodness_1"), 2);
      // The usage is kept per item, as an object with the id as a string key. Items that were not
      // used have no entry.
      EXPECT_EQ(GlobalSwitch::get("kDaojuUsageToUnlockGodness_1"), (nlohmann::json{{"101001002", 1}}));
    } else {
      // Null rather than zero: a case that does not count must not write the key at all.
      EXPECT_TRUE(GlobalSwitch::get("kFailuresToUnlockGodness_1").is_null()) << c.type;
      EXPECT_TRUE(GlobalSwitch::get("kDaojuUsageToUnlockGodness_1").is_null()) << c.type;
    }
  }
}

// Each value goes out twice, once with level and type as an attribute and once with them in the
// event name. Unused items are sent with 0, so three items give six calls whatever was used.
TEST_F(AnalyticsPluginsTest, GodUnlockReportsScoreFailuresAndEveryPowerUp) {
  auto um = bindUM();
  um->umOnDaojuReallyUsed(101001001);
  um->umOnDaojuReallyUsed(101001001);
  // Removes the report made by binding, so the list starts with the unlock itself.
  javaCalls.clear();
  um->umOnGodnessUnlocked(1, 5000);
  EXPECT_EQ(reports(), (std::vector<std::string>{
                           "unlockGodness:godness_unlock_count|xinxiu",
                           "eventCalc1:scoreToUnlockGodness|GameMode|xinxiu_nm|5000",
                           "eventCalc0:scoreToUnlockGodness_xinxiu_nm|5000",
                           // no failures recorded: no failure events
                           "eventCalc1:daojuUsedToUnlockGodness_hdh|GameMode|xinxiu_nm|2",
                           "eventCalc0:daojuUsedToUnlockGodness_hdh_xinxiu_nm|2",
                           "eventCalc1:daojuUsedToUnlockGodness_hm|GameMode|xinxiu_nm|0",
                           "eventCalc0:daojuUsedToUnlockGodness_hm_xinxiu_nm|0",
                           "eventCalc1:daojuUsedToUnlockGodness_jh|GameMode|xinxiu_nm|0",
                           "eventCalc0:daojuUsedToUnlockGodness_jh_xinxiu_nm|0",
                       }));
  // One new game records one failure, since the level still has godUnlocked at false.
  um->umOnNewGame();
  javaCalls.clear();
  um->umOnGodnessUnlocked(1, 10);
  // The failure events stand between the score and the items: entries 0 to 2 are the unlock and
  // the two score reports, so the first failure report is entry 3.
  EXPECT_EQ(reports()[3], "eventCalc1:failuresToUnlockGodness|GameMode|xinxiu_nm|1");
}

TEST_F(AnalyticsPluginsTest, FunnelSwitchAndOtherReports) {
  // A static call that needs no scene. It has to stay silent until the switch is turned on two
  // lines further down.
  pluginUM::umOnFirstTimeEnterGame("OnGameStart");
  EXPECT_TRUE(javaCalls.empty()) << "funnel off";
  pluginUM::enableOnEnterGameStat(true);
  pluginUM::umOnFirstTimeEnterGame("OnGameStart");
  EXPECT_EQ(reports(), std::vector<std::string>{"umMarkFirstTimeEnterGame:onEnterGame|OnGameStart"});

  auto um = bindUM();
  javaCalls.clear();
  scene.points = 321;
  qv::MethodArgs none;
  // The call goes by name through the scene, which works because binding the plug-in has made its
  // methods reachable there.
  scene.invoke("umOnGameOver", none);  // through the host's exported member
  qv::MethodArgs page{std::string("Shop")};
  scene.invoke("umRecordPageClicks", page);
  // With the hook answering true, one unlock gives two reports: one marked NewUser, then the usual
  // one.
  pluginGA::isNewlyInstalled() = [] { return true; };
  um->umOnUnlockCharIllustrated(3);
  EXPECT_EQ(reports(),
            (std::vector<std::string>{"eventCalc0:gameOverScore_xinxiu_nm|321", "eventCount1:VisitPages|WhichPage|Shop",
                                      "eventCount1:unlockChar_NewUser_xinxiu|charLevel|3",
                                      "eventCount1:unlockChar_xinxiu|charLevel|3"}));
}

// Covers the mapping from game type to kind first, then a level timed on fixed clocks. A type
// outside the known five leaves the kind unset instead of giving it a default.
TEST_F(AnalyticsPluginsTest, GaPluginTakesKindAndNameAndTimesTheLevel) {
  struct Case {
    const char* type;
    std::optional<std::string> kind;
  } cases[] = {{kvq::GAMETYPE_NORMAL, "normal"},     {kvq::GAMETYPE_WEEKY_SKILL, "skill"},
               {kvq::GAMETYPE_WEEKY_NORMAL, "week"}, {kvq::GAMETYPE_LENGGONG, "lenggong"},
               {kvq::GAMETYPE_PRINCESS, "princess"}, {"GAMEATYPE_OTHER", std::nullopt}};
  for (const auto& c : cases) {
    FakeScene host;
    copyInto(host);
    host.type = c.type;
    auto ga = std::make_shared<pluginGA>();
    host.addComponent(ga);
    EXPECT_EQ(ga->levelKind, c.kind) << c.type;
    EXPECT_EQ(ga->levelName, "xinxiu");
  }
  double mono = 100.0;
  // The lambda refers to a local variable, so the source must be put back before this test
  // returns.
  engine::clock::setMonotonicSource([&mono] { return mono; });
  engine::clock::setWallMillisSource([] { return std::int64_t{1000000}; });
  // Set after both clocks are fixed, so the server time is tied to them. As neither clock moves,
  // 5000000 milliseconds stay exactly 5000 seconds in beginTS.
  TimeService::setServerTS(5000000);
  auto ga = std::make_shared<pluginGA>();
  scene.addComponent(ga);
  ga->gaOnEnter();
  EXPECT_DOUBLE_EQ(ga->beginTS, 5000.0);
  ga->gaOnExit();
  engine::clock::setWallMillisSource(nullptr);
  engine::clock::setMonotonicSource(nullptr);
  // The channel itself sends nothing on any platform.
  EXPECT_TRUE(javaCalls.empty());
  EXPECT_EQ(ga::currencyForItemId(101001002), "huimeng");
  // An id without a currency name gives this fixed word, not an empty string or an exception.
  EXPECT_EQ(ga::currencyForItemId(101005001), "notDefined");
}

// Calls the bridge directly, without a plug-in, on Android, on iPhone and on a platform that is
// neither.
TEST_F(AnalyticsPluginsTest, UmengCallFormsOnBothPhones) {
  // The count goes out as a number and again as a word, three for 3 and one for 1.
  umeng::recordBuyDaojuInLevel(101001002, 3);
  umeng::recordBuyDaojuInLevel(101001002, 1);
  umeng::recordDaojuUsageToUnlockGodness("x", "101001002", 4);
  // The id may be a string or a number. This one is not among the three item rows, so it adds
  // nothing to the expected list.
  umeng::recordDaojuUsageToUnlockGodness("x", 101003001, 4);
  umeng::bonusCoin(50, umeng::BONUS_QUENLO);
  EXPECT_EQ(reports(),
            (std::vector<std::string>{"eventCalc0:buyDaojuInLevel_hm|3", "eventCount1:buyDaojuInLevel|count|three",
                                      "eventCalc0:buyDaojuInLevel_hm|1", "eventCount1:buyDaojuInLevel|count|one",
                                      "eventCalc1:daojuUsedToUnlockGodness_hm|GameMode|x|4",
                                      "eventCalc0:daojuUsedToUnlockGodness_hm_x|4", "bonusCoin:50|4"}));
  // JNI notation: a float and an int go in, and nothing comes back. A signature that differs from
  // the Java method makes the lookup fail at run time, not when compiling.
  EXPECT_EQ(lastJava("bonusCoin").signature, "(FI)V");
  EXPECT_EQ(lastJava("eventCount1").signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");

  // From here the calls take the other road, where arguments travel as a dictionary with named
  // keys instead of by position.
  engine::platform::setCurrent(Kind::IPhone);
  fakeObjc("UMengBridge", {"countEvent", "countAttr", "beginLogPageView"});
  umeng::gameScore("xinxiu_nm", 77);
  umeng::recordGuankaIllustrated("xinxiu", 2);
  umeng::beginLogPageView("sMainEasy");
  // Using at makes a call that did not happen throw, where plain indexing would read past the end.
  EXPECT_EQ(objcCalls.at(0).values,
            (nlohmann::json{{"gamemode", "xinxiu_nm"}, {"eventId", "gamemode_score_xinxiu_nm"}, {"count", 77}}));
  EXPECT_EQ(objcCalls.at(1).values,
            (nlohmann::json{{"gamemode", "xinxiu"}, {"eventId", "unlockChar_xinxiu"}, {"count", 2}}));
  EXPECT_EQ(objcCalls.at(2).values, (nlohmann::json{{"pagename", "sMainEasy"}}));

  engine::platform::setCurrent(Kind::Other);
  // Both records still hold the calls made above and must be emptied, or the checks for silence
  // would fail.
  javaCalls.clear();
  objcCalls.clear();
  umeng::recordPageClicks("Shop");
  umeng::bonusDaoju("101001001", 1, 30, umeng::BONUS_QUENLO);
  EXPECT_TRUE(javaCalls.empty());
  EXPECT_TRUE(objcCalls.empty());
}

}  // namespace
