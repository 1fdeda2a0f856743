/*
 * Tests the permanent settings table against a real SQLite file, first alone and then beneath the
 * layered store. Each setting is one `PKVStore` row holding the key, the value as JSON text and a
 * type name that decides how the text is read back. `restart` closes the database and opens it
 * again, so later reads come from disk. `SettingsStoreTest` adds the start-up order of the layers
 * and detaches them before the database is closed.
 */
#include "DbFixture.h"
#include "app/db/PKVStore.h"
#include "app/db/PermKV.h"
#include "app/utilities/AssertionError.h"

namespace {

using nlohmann::json;

// The column name is quoted because KEY is an SQL keyword. The result is empty when no row
// matches, so callers dereference it only for keys they have just stored.
std::optional<PKVStore> rowOf(const std::string& key) {
  return PKVStore::findFirst("\"key\" = ?", {persistent::SqlValue(key)});
}

TEST_F(DbTest, SettingsComeBackWithTheirTypesAfterARestart) {
  ASSERT_TRUE(dbManager::init());
  // Besides the value types, the list has a key full of quotes and SQL text and one outside ASCII.
  // Both must come back unchanged, which they would not if keys were pasted into the statement.
  const std::vector<std::pair<std::string, json>> pairs = {
      {"WhichStyle", "sMainEasy"},
      {"kCount", 5},
      {"kRatio", 0.25},
      {"kNegative", -3},
      {"kOn", true},
      {"kOff", false},
      {"kRecord", {{"scene", "sMainEasy"}, {"pos", {1, 2, 3}}}},
      {"kList", {1, "two", nullptr}},
      {"it's \"quoted\"; DROP TABLE PKVStore; --", "value with ' and \" and ;"},
      {"宫", "中文$文本"},
      {"kEmpty", ""},
  };
  for (const auto& [key, value] : pairs) ASSERT_TRUE(PermKV::set(key, value)) << key;

  // The text is stored with its JSON quotes.
  EXPECT_EQ(rowOf("WhichStyle")->value, "\"sMainEasy\"");
  EXPECT_EQ(rowOf("WhichStyle")->vtype, "string");
  EXPECT_EQ(rowOf("kRecord")->vtype, "table");
  EXPECT_EQ(rowOf("kOn")->vtype, "boolean");

  ASSERT_TRUE(restart());
  json all = PermKV::allKVs();
  // Equal sizes show that no pair was dropped and none was stored twice.
  EXPECT_EQ(all.size(), pairs.size());
  for (const auto& [key, value] : pairs) EXPECT_EQ(all[key], value) << key;
  // The comparison above would also accept 5.0, since JSON numbers compare by value; this checks
  // that the integer type was kept.
  EXPECT_TRUE(all["kCount"].is_number_integer());
  EXPECT_EQ(PermKV::get("kCount", 0), 5);
  EXPECT_EQ(PermKV::get("kOff", "dflt"), "dflt");  // a stored false gives the default
  EXPECT_EQ(PermKV::get("missing", "dflt"), "dflt");
}

TEST_F(DbTest, OneRowPerKeyAndRemove) {
  ASSERT_TRUE(dbManager::init());
  ASSERT_TRUE(PermKV::set("k", true));
  ASSERT_TRUE(PermKV::set("k", 5));
  auto rows = PKVStore::find();
  ASSERT_EQ(rows.size(), 1u);
  // Setting the key again replaced the type along with the text; a leftover "boolean" would make
  // the 5 read wrongly.
  EXPECT_EQ(rows[0].vtype, "number");
  EXPECT_EQ(rows[0].value, "5");
  // Removing a key that was never stored counts as success and touches no other row.
  EXPECT_TRUE(PermKV::remove("never-set"));
  EXPECT_EQ(PKVStore::find().size(), 1u);
  EXPECT_TRUE(PermKV::remove("k"));
  EXPECT_TRUE(PKVStore::find().empty());
  PermKV::clear();  // not implemented: changes nothing
}

TEST_F(DbTest, StoredTextsAreReadByTheirType) {
  ASSERT_TRUE(dbManager::init());
  // Writes rows directly, past `PermKV::set`, because that call would not produce a text that
  // disagrees with its type.
  auto put = [](const char* key, const char* value, const char* vtype) {
    PKVStore row;
    row.key = key;
    row.value = value;
    row.vtype = vtype;
    ASSERT_TRUE(row.save());
  };
  put("n", "not a number", "number");
  put("b", "yes", "boolean");
  put("t", "{broken", "table");
  json all = PermKV::allKVs();
  // Unreadable numbers become 0 and unreadable booleans false, while a broken table has no such
  // neutral value and is skipped.
  EXPECT_EQ(all["n"], 0);
  EXPECT_EQ(all["b"], false);
  EXPECT_FALSE(all.contains("t"));  // left out, and left in the table
  EXPECT_EQ(PKVStore::find().size(), 3u);
}

TEST_F(DbTest, RefusedSettingsAreReported) {
  ASSERT_TRUE(dbManager::init());
  // A null value is a caller's mistake and throws; a number that JSON cannot express is refused
  // with false.
  EXPECT_THROW(PermKV::set("k", json()), qv::AssertionError);
  EXPECT_FALSE(PermKV::set("nan", std::nan("")));
  EXPECT_FALSE(PermKV::set("deep", {{"x", {1.0, INFINITY}}}));
  EXPECT_TRUE(PKVStore::find().empty());

  ASSERT_TRUE(PermKV::set("k", 1));
  int reports = 0;
  setBuglySink([&](int, const std::string&, const std::string&) { ++reports; });
  persistent::connectionNamed("sqlite3")->exec("PRAGMA query_only = ON");
  EXPECT_FALSE(PermKV::set("k", 2));
  EXPECT_FALSE(PermKV::set("other", 2));
  EXPECT_FALSE(PermKV::remove("k"));
  EXPECT_EQ(reports, 3);
  persistent::connectionNamed("sqlite3")->exec("PRAGMA query_only = OFF");
  EXPECT_EQ(PermKV::allKVs(), json({{"k", 1}}));
}

}  // namespace

#include "app/db/GlobalSwitch.h"

namespace {

class SettingsStoreTest : public DbTest {
 protected:
  void SetUp() override {
    // The base sets the writable folder, which has to happen before the database is opened in it.
    DbTest::SetUp();
    ASSERT_TRUE(dbManager::init());
    startStore();
  }
  void TearDown() override {
    // The memory layer here is the shared one, so it is emptied as well, or its values would reach
    // the next test.
    GlobalSwitch::setPermKV(nullptr);
    GlobalSwitch::clearMem();
    DbTest::TearDown();
  }
  // What start-up does: memory first, then the table, then load.
  static void startStore() {
    GlobalSwitch::clearMem();
    GlobalSwitch::setMemKV(&MemKV::shared());
    GlobalSwitch::setPermKV(&PermKV::layer());
    GlobalSwitch::loadFromDb();
  }
};

TEST_F(SettingsStoreTest, TypedSettingsSurviveARestart) {
  GlobalSwitch::set("WhichStyle", "sMainEasy2");
  GlobalSwitch::set("kMusicOn", false);
  GlobalSwitch::set("kGamesPlayed", 41);
  // Adds to the stored 41 and stores 42; the `setMem` to 0 further down must not overwrite that.
  GlobalSwitch::accum("kGamesPlayed", 1);
  GlobalSwitch::set("kSlots", json({{"101015", 101015001}, {"101016", 101016001}}));
  GlobalSwitch::set("kGone", "soon");
  GlobalSwitch::set("kGone");
  GlobalSwitch::setMem("WhichMain", "sMainEasy");  // memory only
  GlobalSwitch::setMem("kGamesPlayed", 0);         // shadows the stored value for this run

  ASSERT_TRUE(restart());
  startStore();
  EXPECT_EQ(GlobalSwitch::get<std::string>("WhichStyle", ""), "sMainEasy2");
  EXPECT_EQ(GlobalSwitch::get<bool>("kMusicOn", true), false);
  EXPECT_EQ(GlobalSwitch::get<int>("kGamesPlayed", 0), 42);
  EXPECT_EQ(GlobalSwitch::get<json>("kSlots", json())["101016"], 101016001);
  EXPECT_EQ(GlobalSwitch::get<std::string>("kGone", "none"), "none");
  EXPECT_EQ(GlobalSwitch::get<std::string>("WhichMain", "none"), "none");
  // The four rows are "WhichStyle", "kMusicOn", "kGamesPlayed" and "kSlots"; "kGone" was deleted
  // and "WhichMain" never reached the table.
  EXPECT_EQ(PKVStore::find().size(), 4u);
}

TEST_F(SettingsStoreTest, ClearingTheDatabaseEmptiesTheStore) {
  GlobalSwitch::set("k", 1);
  dbManager::clear();
  // Read without a reload, so clearing the database must empty the memory layer too.
  EXPECT_EQ(GlobalSwitch::get<int>("k", 0), 0);
  EXPECT_TRUE(PKVStore::find().empty());
}

}  // namespace
