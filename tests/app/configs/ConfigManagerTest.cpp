/*
 * Checks how config tables are loaded, cached and read through the `ConfigManager` singleton. The
 * fixture swaps its file reader for one that answers from `files` and counts requests in `reads`,
 * so a test can tell a cached answer from a second load. Tables load on first lookup or through an
 * explicit init call, and a failed load is cached like a good one. Because the manager outlives
 * each test, cases that need a clean state call `reset` themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/DataLayerTestSupport.h"
#include "app/configs/ConfigManager.h"
#include "engine/FileUtils.h"

namespace {

// Serves table files from a map and counts the reads.
class ConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
      // Counted before the lookup, so a request for a file that does not exist is counted as well.
      ++reads[path];
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  // The installed lambda captures this fixture, so it must be taken out before the fixture is
  // destroyed.
  void TearDown() override { ConfigManager::getInstance().setFileReader({}); }

  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
};

TEST_F(ConfigManagerTest, LoadsOnFirstUseKeysRowsByIdAndKeepsTheMap) {
  files["client_config/chengjiu.json"] =
      R"([{"id":101009001,"name":"初入宫闱","key":"kAch1","count":3,"extra":"dropped"},
          {"id":101009002,"name":"old","progressKey":"nil"},
          {"id":101009002,"name":"宠冠六宫","icon":false}])";
  ConfigManager& cm = ConfigManager::getInstance();
  EXPECT_EQ(reads["client_config/chengjiu.json"], 0);  // nothing is loaded eagerly

  const auto& first = cm.getAllChengjiuConfs();
  const auto& second = cm.getAllChengjiuConfs();
  // Equal addresses show that both calls return the one cached map and not a copy.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(reads["client_config/chengjiu.json"], 1);
  // Three rows were read but two share the id 101009002, which leaves two entries.
  ASSERT_EQ(first.size(), 2u);

  auto row = cm.getChengjiuConfById(101009001);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name(), "初入宫闱");
  EXPECT_EQ(row->count(), 3);
  EXPECT_FALSE(row->has("extra"));  // not a field of the class
  EXPECT_FALSE(row->has("icon"));

  // The later of two rows with one id wins; a false field reads as absent.
  auto later = cm.getChengjiuConfById(101009002);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->name(), "宠冠六宫");
  EXPECT_FALSE(later->has("icon"));
  // The text "nil" is also treated as an absent field, just as false is for the icon.
  EXPECT_FALSE(later->has("progressKey"));

  // An unknown id gives a null pointer, adds no entry to the map and causes no further read.
  EXPECT_EQ(cm.getChengjiuConfById(101009099), nullptr);
  EXPECT_EQ(cm.getAllChengjiuConfs().size(), 2u);
  EXPECT_EQ(reads["client_config/chengjiu.json"], 1);

  // init reads the file again and replaces the map.
  files["client_config/chengjiu.json"] = R"([{"id":101009003}])";
  EXPECT_TRUE(cm.initChengjiuConf());
  EXPECT_EQ(reads["client_config/chengjiu.json"], 2);
  // Rows of the earlier load are gone after init; the new rows are not merged into them.
  EXPECT_EQ(cm.getChengjiuConfById(101009001), nullptr);
  EXPECT_NE(cm.getChengjiuConfById(101009003), nullptr);
}

TEST_F(ConfigManagerTest, BadTableFilesFailTheLoadAndTheFailureIsRemembered) {
  // One bad row rejects the whole table, even when the rows before it are good, as in "no id" and
  // "not an object". The id 1e19 is a whole number but lies above the signed 64-bit limit of about
  // 9.22e18. The "deep" case nests 5000 arrays in a field and must end as an ordinary failed load,
  // not as exhausted stack.
  const std::map<std::string, std::optional<std::string>> cases = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"not json", "[{\"id\":101003001,"},
      {"not an array", R"({"id":101003001})"},
      {"not an object", R"([{"id":101003001}, 7])"},
      {"no id", R"([{"id":101003001}, {"name":"金元宝"}])"},
      {"text id", R"([{"id":"101003001"}])"},
      {"fractional id", R"([{"id":101003001.5}])"},
      {"id of 1e19", R"([{"id":1e19}])"},
      {"deep", "[{\"id\":101003001,\"name\":" + std::string(5000, '[') + std::string(5000, ']') + "}]"},
  };
  ConfigManager& cm = ConfigManager::getInstance();
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Forgets the previous case's remembered failure; the counter is cleared with it so that each
    // case starts from zero reads.
    cm.reset();
    reads.clear();
    if (text) {
      files["client_config/consumable.json"] = *text;
    } else {
      // The previous case's text would otherwise still be served for the "missing" case.
      files.erase("client_config/consumable.json");
    }
    EXPECT_FALSE(cm.initConsumableConf());
    // Lookups answer from the remembered failure: no file read and parsed again.
    EXPECT_EQ(cm.getConsumableConfById(101003001), nullptr);
    EXPECT_TRUE(cm.getAllConsumableConfs().empty());
    // The single read is the one made by init; the two lookups after it added none.
    EXPECT_EQ(reads["client_config/consumable.json"], 1);
  }
  // A lazy first use that fails is remembered too.
  cm.reset();
  reads.clear();
  EXPECT_EQ(cm.getConsumableConfById(101003001), nullptr);
  EXPECT_EQ(cm.getConsumableConfById(101003001), nullptr);
  EXPECT_EQ(reads["client_config/consumable.json"], 1);
  // Loading the table again on purpose reads the file again.
  files["client_config/consumable.json"] = R"([{"id":101003001,"name":"金元宝"}])";
  // An explicit init ignores the remembered failure, so a table can recover without a `reset`.
  EXPECT_TRUE(cm.initConsumableConf());
  ASSERT_NE(cm.getConsumableConfById(101003001), nullptr);
  EXPECT_EQ(cm.getConsumableConfById(101003001)->name(), "金元宝");
}

TEST_F(ConfigManagerTest, LevelRowsComeFromTheIosTableAndReadTyped) {
  files["client_config/guankaIOS.json"] = R"([{
      "id":101004003,"gamemode":3,"cnName":"眉庄","ename":"meizhuang","prevMode":2,"nextMode":-1,
      "nextModes":[4,5],"unlockscore":2048,"gold2unlock":-1,"hasLenggong":1,"hasWeekyNormal":0,
      "hasWeekySkill":true,"supportKillGod":1,"rankIdLg":"","lgOrder":4}])";
  files["client_config/guankaAndroid.json"] = R"([{"id":101004003,"gamemode":3,"cnName":"android copy"}])";
  ConfigManager& cm = ConfigManager::getInstance();
  auto conf = cm.getGuankaConfById(101004003);
  ASSERT_NE(conf, nullptr);
  // Both getters hand out the same row object, so the plain name is an alias of the iOS table and
  // not a second load.
  EXPECT_EQ(conf.get(), cm.getGuankaiosConfById(101004003).get());
  EXPECT_EQ(conf->cnName(), "眉庄");
  EXPECT_EQ(conf->nextModes(), (std::vector<int>{4, 5}));
  EXPECT_EQ(conf->nextMode(), -1);
  EXPECT_EQ(conf->unlockscore(), 2048);
  EXPECT_TRUE(conf->hasLenggong());
  EXPECT_FALSE(conf->hasWeekyNormal());
  EXPECT_FALSE(conf->hasWeekySkill());  // flags are the number 1, not JSON true
  EXPECT_TRUE(conf->has("rankIdLg"));
  EXPECT_EQ(conf->rankIdLg(), "");
  // A missing number reads as 0, so `has` is needed to tell it from a stored 0.
  EXPECT_EQ(conf->godnessScore(), 0);
  EXPECT_FALSE(conf->has("godnessScore"));
  EXPECT_EQ(cm.getAllGuankaConfs().size(), 1u);
  EXPECT_EQ(cm.getGuankaandroidConfById(101004003)->cnName(), "android copy");
  EXPECT_FALSE(cm.getGuankaandroidConfById(101004003)->has("nextModes"));
}

TEST_F(ConfigManagerTest, InitLoadsTheEightEagerTables) {
  ConfigManager::getInstance().init();
  // One read each also shows that init does not load a table twice; the level table checked below
  // stays lazy.
  for (const char* file : {"yifu.json", "faxing.json", "illustrated.json", "black.json", "illustratedReward.json",
                           "rankData.json", "checkinReward.json", "checkinRes.json"}) {
    EXPECT_EQ(reads[std::string("client_config/") + file], 1) << file;
  }
  EXPECT_EQ(reads["client_config/guankaIOS.json"], 0);
}

TEST(ConfigManagerFiles, ReadsTablesFromThePackageFolder) {
  // This case is outside the fixture, so no test reader is installed and the path runs through
  // `FileUtils` to real files.
  datatest::TempDir dir;
  datatest::writeFile(dir.path() / "client_config/user.json",
                      R"([{"id":1,"items":[{"id":101003001,"num":200},{"id":101015001,"num":1,"state":"default"}]}])");
  engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.str());
  ConfigManager& cm = ConfigManager::getInstance();
  // Drops tables cached by earlier tests in the same process, which would otherwise answer in
  // place of the files written here.
  cm.reset();
  auto user = cm.getUserConfById(1);
  ASSERT_NE(user, nullptr);
  ASSERT_EQ(user->items().size(), 2u);
  EXPECT_EQ(user->items()[1]["id"], 101015001);
  EXPECT_TRUE(cm.getAllYifuConfs().empty());  // no such file in this package
  // The temporary folder disappears at the end of the test, so neither its cached tables nor its
  // root path may remain for later tests.
  cm.reset();
  engine::FileUtils::getInstance()->reset();
}

// Numbers no integer holds read as absent, as a value of the wrong type does.
TEST_F(ConfigManagerTest, TableNumbersBeyondTheIntegerRangeReadAsAbsent) {
  // 1e19 is parsed as a floating value, while the same amount written out in digits is parsed as
  // an unsigned 64-bit integer. Both exceed the signed 64-bit range, so both conversions need the
  // range check.
  files["client_config/daojuIOS.json"] =
      R"([{"id":101001001,"price":1e19,"price3":-1e300},{"id":101001002,"price":10000000000000000000},
          {"id":101001003,"price":1e10}])";
  ConfigManager& cm = ConfigManager::getInstance();
  auto big = cm.getDaojuiosConfById(101001001);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->number("price", -7), -7);
  EXPECT_EQ(big->number("price3", -7), -7);
  EXPECT_EQ(cm.getDaojuiosConfById(101001002)->number("price", -7), -7);
  // 1e10 is written in floating form but is whole and fits 64 bits, so `number` returns it;
  // `integer` falls back to -7 because an int ends at 2147483647.
  EXPECT_EQ(cm.getDaojuiosConfById(101001003)->number("price", -7), 10000000000LL);
  EXPECT_EQ(cm.getDaojuiosConfById(101001003)->integer("price", -7), -7) << "does not fit an int";
}

}  // namespace
