/*
 * Exercises the key-value settings store in its two layers, memory and permanent, together with
 * the cloud map that writes through it. A set goes to memory and then to `FakePermKV`; a get is
 * answered from memory. `start` imitates a restart by replacing the memory layer and refilling it
 * from `db`, which lives as long as the fixture, so whatever survives `start` was really stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/cloudKV.h"

namespace {

// Stands in for the settings table: keeps what a restart would read back,
// as JSON text, the way the table stores it.
class FakePermKV : public PermKVLayer {
 public:
  bool set(const std::string& key, const nlohmann::json& value) override {
    // Refused writes count too, so `writes` shows whether the store tried to reach this layer at
    // all.
    ++writes;
    if (failWrites) return false;
    // Storing text instead of the json object makes a later load go through the parser, so type
    // changes caused by serialising would show up.
    rows[key] = value.dump();
    return true;
  }
  void remove(const std::string& key) override { rows.erase(key); }
  std::map<std::string, nlohmann::json> allKVs() override {
    std::map<std::string, nlohmann::json> out;
    for (const auto& [k, text] : rows) out[k] = nlohmann::json::parse(text);
    return out;
  }
  std::map<std::string, std::string> rows;
  int writes = 0;
  bool failWrites = false;
};

class GlobalSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    // The store keeps the raw pointers given to it, so they are cleared before `mem` and `db` are
    // destroyed.
    GlobalSwitch::setMemKV(nullptr);
    GlobalSwitch::setPermKV(nullptr);
    cloudKV::getInstance().init();
  }
  // A start of the game: a fresh memory layer filled from the database.
  void start() {
    mem = std::make_unique<MemKV>();
    // Both layers must be installed before `loadFromDb`, which copies from the permanent one into
    // the memory one.
    GlobalSwitch::setMemKV(mem.get());
    GlobalSwitch::setPermKV(&db);
    GlobalSwitch::loadFromDb();
    // Empties the cloud map's own record of this run's pairs, as a new process would.
    cloudKV::getInstance().init();
  }
  FakePermKV db;
  std::unique_ptr<MemKV> mem;
};

TEST_F(GlobalSwitchTest, TypedValuesSurviveARestart) {
  // The value of "big" is 2^53 + 1, which a double cannot hold: passing through one would give
  // 9007199254740992 and fail the comparison.
  const std::map<std::string, nlohmann::json> values = {
      {"flag", true},         {"off", false},
      {"count", 42},          {"ratio", 0.25},
      {"name", "sMainEasy2"}, {"kMainSceneWhich", {{"scene", "sMainEasy2"}}},
      {"list", {1, 2, 3}},    {"big", 9007199254740993LL},
      {"negative", -7},
  };
  for (const auto& [k, v] : values) {
    EXPECT_TRUE(GlobalSwitch::set(k, v));
    EXPECT_EQ(GlobalSwitch::get(k), v) << k;  // at once, from memory
  }
  start();
  for (const auto& [k, v] : values) EXPECT_EQ(GlobalSwitch::get(k), v) << k;
  EXPECT_FALSE(GlobalSwitch::getBool("off", true));  // a stored false is a value
  EXPECT_EQ(GlobalSwitch::get<int>("count", 0), 42);
  EXPECT_EQ(GlobalSwitch::get<std::string>("name", ""), "sMainEasy2");
  EXPECT_EQ(GlobalSwitch::get<double>("ratio", 0), 0.25);
}

TEST_F(GlobalSwitchTest, SetWithNoValueRemovesFromMemoryAndDatabase) {
  GlobalSwitch::set("k", 1);
  GlobalSwitch::set("k");
  EXPECT_TRUE(GlobalSwitch::get("k").is_null());
  EXPECT_EQ(GlobalSwitch::get("k", 5), 5);
  EXPECT_EQ(db.rows.count("k"), 0u);
}

TEST_F(GlobalSwitchTest, MemoryOnlyKeysShadowStoredOnesForOneRun) {
  GlobalSwitch::set("WhichMain", "sMainEasy");
  GlobalSwitch::setMem("WhichMain", "sMainEasy2");
  GlobalSwitch::setMem("sMainEasy_sv_pos", {{"x", 10.5}, {"y", -3}});
  // `setMem` replaces the value in memory but leaves the stored "sMainEasy" alone, so the old
  // value is back after `start`.
  EXPECT_EQ(GlobalSwitch::get("WhichMain"), "sMainEasy2");
  EXPECT_EQ(GlobalSwitch::getMem("sMainEasy_sv_pos")["x"], 10.5);
  start();
  EXPECT_EQ(GlobalSwitch::get("WhichMain"), "sMainEasy");
  EXPECT_TRUE(GlobalSwitch::get("sMainEasy_sv_pos").is_null());
}

TEST_F(GlobalSwitchTest, AccumStartsFromTheBase) {
  EXPECT_EQ(GlobalSwitch::accum("steps", 1), 1);
  EXPECT_EQ(GlobalSwitch::accum("steps", 2), 3);
  // The base of 10 is used because the key has no value yet: 10 + 1 = 11. For "steps", the second
  // call adds to the stored 1 and gives 3.
  EXPECT_EQ(GlobalSwitch::accum("fromTen", 1, 10), 11);
  EXPECT_EQ(GlobalSwitch::accum("half", 0.5), 0.5);
  start();
  EXPECT_EQ(GlobalSwitch::get<int>("steps", 0), 3);
  GlobalSwitch::set("text", "abc");
  EXPECT_EQ(GlobalSwitch::accum("text", 1), 1);  // not a number: logged, counted from the base
}

TEST_F(GlobalSwitchTest, ValuesWithNoJsonFormAreRefusedAndChangeNothing) {
  GlobalSwitch::set("k", 1);
  const int writes = db.writes;
  // The cases cover a bad number at the top, one buried inside an object and array, and text that
  // is not valid UTF-8, which cannot be serialised as JSON.
  const std::vector<nlohmann::json> bad = {
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      {{"nested", {1.0, -std::numeric_limits<double>::infinity()}}},
      std::string("\xff\xfe broken"),
  };
  for (const auto& v : bad) {
    EXPECT_FALSE(GlobalSwitch::set("k", v));
    EXPECT_EQ(GlobalSwitch::get("k"), 1);
  }
  // No write was attempted, so the check comes before the permanent layer and the earlier value
  // stays in both.
  EXPECT_EQ(db.writes, writes);
  EXPECT_FALSE(GlobalSwitch::set("", 1));
  // Only "k" is present: the empty key was refused without leaving an entry.
  EXPECT_EQ(mem->size(), 1u);
  // The cloud map keeps in step with the store.
  cloudKV::getInstance().set("c", std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(cloudKV::getInstance().serialize().contains("c"));
}

TEST_F(GlobalSwitchTest, CorruptStoredValuesGiveTheFallback) {
  GlobalSwitch::set("flag", "yes");
  GlobalSwitch::set("count", {{"a", 1}});
  // A value of the wrong type is not converted; the same stored "yes" gives whichever fallback the
  // caller passes.
  EXPECT_TRUE(GlobalSwitch::getBool("flag", true));
  EXPECT_FALSE(GlobalSwitch::getBool("flag", false));
  EXPECT_EQ(GlobalSwitch::get<int>("count", -1), -1);
  EXPECT_EQ(GlobalSwitch::get<std::string>("count", "none"), "none");
}

TEST_F(GlobalSwitchTest, ADatabaseRefusalLeavesTheValueInMemoryForTheRun) {
  db.failWrites = true;
  // False reports the failed database write only. Memory has already taken the value, so the
  // caller sees it until the next start.
  EXPECT_FALSE(GlobalSwitch::set("k", 2));
  EXPECT_EQ(GlobalSwitch::get("k"), 2);
  db.failWrites = false;
  start();
  EXPECT_TRUE(GlobalSwitch::get("k").is_null());
}

TEST_F(GlobalSwitchTest, NoMemoryLayerIsAnAssertionAndNoPermanentLayerWritesMemoryOnly) {
  GlobalSwitch::setMemKV(nullptr);
  EXPECT_THROW(GlobalSwitch::get("k"), qv::AssertionError);
  EXPECT_THROW(GlobalSwitch::set("k", 1), qv::AssertionError);
  GlobalSwitch::setMemKV(mem.get());
  GlobalSwitch::setPermKV(nullptr);
  // With no permanent layer, the memory write alone counts as success.
  EXPECT_TRUE(GlobalSwitch::set("k", 1));
  EXPECT_EQ(GlobalSwitch::get("k"), 1);
  EXPECT_EQ(db.rows.count("k"), 0u);
  GlobalSwitch::clearMem();
  EXPECT_TRUE(GlobalSwitch::get("k").is_null());
}

TEST_F(GlobalSwitchTest, CloudMapWritesThroughAndCarriesOnlyThisRunsPairs) {
  auto& cloud = cloudKV::getInstance();
  cloud.set("checkin7", {{"day", 3}});
  cloud.set("off", false);
  EXPECT_EQ(GlobalSwitch::get("checkin7")["day"], 3);
  // A stored false is returned as a value and does not give way to the default of true.
  EXPECT_EQ(cloud.get("off", true), false);
  EXPECT_EQ(cloud.accum("kCount", 2), 2);
  start();
  // `serialize` covers pairs set through the cloud map since its last init, not those loaded from
  // the database.
  EXPECT_TRUE(cloud.serialize().empty());
  EXPECT_EQ(cloud.get("checkin7")["day"], 3);  // falls back to the store
  EXPECT_EQ(cloud.get("missing", "d"), "d");
  cloud.set("fresh", 1);
  EXPECT_EQ(cloud.serialize(), (nlohmann::json{{"fresh", 1}}));
  cloud.remove("fresh");
  EXPECT_TRUE(GlobalSwitch::get("fresh").is_null());
}

TEST_F(GlobalSwitchTest, DeserializeOverwritesAndAnnounces) {
  auto& cloud = cloudKV::getInstance();
  GlobalSwitch::set("kTimedDaojus", 1);
  int heard = 0;
  // The listener captures locals by reference, so it is removed before they go out of scope.
  auto h = uifunc::addListener("onCloudKVDeserialized", [&](const qv::QvEvent& e) {
    ++heard;
    EXPECT_FALSE(e.hasData());
  });
  cloud.deserialize({{"kTimedDaojus", 5}, {"kTimerManager", {{"t", 1}}}});
  uifunc::removeListener(h);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(GlobalSwitch::get("kTimedDaojus"), 5);
  EXPECT_EQ(cloud.serialize().size(), 2u);
  start();
  // Still there after a restart, so deserialised pairs were written to the permanent layer and not
  // only to memory.
  EXPECT_EQ(GlobalSwitch::get("kTimerManager")["t"], 1);
}

}  // namespace
