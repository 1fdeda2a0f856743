// The package's tables as the game reads them: through ConfigManager, from
// the real files. Every key a table writes must be a field of its row class
// (anything else would be dropped silently on load), and the typed reads the
// screens use must give back the table's values.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/configs/ConfigManager.h"
#include "data/GameDataFixture.h"

namespace {

using nlohmann::json;
using namespace gamedata;

// The loaded rows of a table as JSON objects, keyed by id.
using LoadedRows = std::map<int, json>;

// Flattens a typed table into plain JSON rows, so one test body can compare row classes that share
// no type. Keys are int, which the nine-digit ids fit: 102014011 is far below the 32-bit limit.
template <class Row>
LoadedRows rowsOf(const ConfMap<Row>& map) {
  LoadedRows rows;
  for (const auto& [id, row] : map) rows[id] = row->data();
  return rows;
}

// Pairs the getter names of kTables with closures that fetch the matching table. The names are
// compared letter for letter, so a table added to kTables needs its line here too. Nothing is
// loaded until a closure is called, and the closures may outlive this function because cm refers
// to the singleton, not to a local object.
std::map<std::string, std::function<LoadedRows()>> loaders() {
  ConfigManager& cm = ConfigManager::getInstance();
  std::map<std::string, std::function<LoadedRows()>> all;
// Daojuios, for example, becomes the key "Daojuios" and a call of getAllDaojuiosConfs(), so the
// key and the getter cannot drift apart.
#define PALACE_DATA_LOADER(Name) all[#Name] = [&cm] { return rowsOf(cm.getAll##Name##Confs()); };
  PALACE_DATA_LOADER(Daojuios)
  PALACE_DATA_LOADER(Daojuandroid)
  PALACE_DATA_LOADER(Consumable)
  PALACE_DATA_LOADER(Guankaios)
  PALACE_DATA_LOADER(Guankaandroid)
  PALACE_DATA_LOADER(Shenmo)
  PALACE_DATA_LOADER(Jieju)
  PALACE_DATA_LOADER(Ctrl)
  PALACE_DATA_LOADER(Virtual)
  PALACE_DATA_LOADER(Chengjiu)
  PALACE_DATA_LOADER(Moshen)
  PALACE_DATA_LOADER(Godkiller)
  PALACE_DATA_LOADER(Rank)
  PALACE_DATA_LOADER(Rankdata)
  PALACE_DATA_LOADER(Checkinreward)
  PALACE_DATA_LOADER(Yifu)
  PALACE_DATA_LOADER(Faxing)
  PALACE_DATA_LOADER(Checkinres)
  PALACE_DATA_LOADER(Illustratedreward)
  PALACE_DATA_LOADER(Black)
  PALACE_DATA_LOADER(Illustrated)
  PALACE_DATA_LOADER(User)
#undef PALACE_DATA_LOADER
  return all;
}

class GameDataLoader : public ::testing::Test {
 protected:
  // The package reader, from whatever state an earlier test left.
  void SetUp() override { ConfigManager::getInstance().setFileReader({}); }
};

// Takes the same table by two roads, the typed loader and the fixture's raw parse, and compares
// them by size, then by key, then by value.
TEST_F(GameDataLoader, EveryRowLoadsWithEveryFieldItWrites) {
  auto all = loaders();
  for (const TableScheme& scheme : kTables) {
    SCOPED_TRACE(scheme.file);
    ASSERT_TRUE(all.count(scheme.getter)) << scheme.getter;
    const LoadedRows loaded = all[scheme.getter]();
    const json& rows = table(scheme.file);
    // LoadedRows is keyed by id, so two rows with one id shrink to a single entry and show up as a
    // smaller size.
    ASSERT_EQ(loaded.size(), rows.size()) << "a table that fails to load, or ids written twice";
    for (const json& row : rows) {
      const int id = row["id"];
      ASSERT_TRUE(loaded.count(id)) << id;
      for (const auto& [key, value] : row.items()) {
        // Checked before the whole row so that a failure names the dropped key.
        EXPECT_TRUE(loaded.at(id).contains(key)) << id << ": key \"" << key << "\" is not a field of its row";
      }
      // Equality works both ways: a default that the row class added to its data would fail here
      // as well.
      EXPECT_EQ(loaded.at(id), row) << id;
    }
  }
}

TEST_F(GameDataLoader, LevelRowsReadBackThroughTheirTypedFields) {
  ConfigManager& cm = ConfigManager::getInstance();
  for (const auto& [mode, row] : levelsByMode()) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // The mode is the last part of a level's id, so mode 3 is read from row 101004003.
    auto conf = cm.getGuankaConfById(101004000 + mode);
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->gamemode(), mode);
    EXPECT_EQ(conf->ename(), row["ename"]);
    EXPECT_EQ(conf->cnName(), row["cnName"]);
    EXPECT_EQ(conf->prevMode(), row["prevMode"]);
    EXPECT_EQ(conf->nextMode(), row["nextMode"]);
    EXPECT_EQ(conf->nextModes(), row["nextModes"].get<std::vector<int>>());
    EXPECT_EQ(conf->unlockscore(), row["unlockscore"]);
    EXPECT_EQ(conf->gold2unlock(), row["gold2unlock"]);
    EXPECT_EQ(conf->godnessScore(), row["godnessScore"]);
    // The table holds flags as 0 and 1 while the getters return bool, hence the comparison with 1.
    EXPECT_EQ(conf->hasLenggong(), row["hasLenggong"] == 1);
    EXPECT_EQ(conf->hasWeekyNormal(), row["hasWeekyNormal"] == 1);
    EXPECT_EQ(conf->hasWeekySkill(), row["hasWeekySkill"] == 1);
    EXPECT_EQ(conf->hasGodness(), row["hasGodness"] == 1);
    EXPECT_EQ(conf->supportKillGod(), row["supportKillGod"] == 1);
    EXPECT_EQ(conf->lgOrder(), row["lgOrder"]);
    EXPECT_EQ(conf->rankIdNm(), row["rankIdNm"]);
    EXPECT_EQ(conf->rankIdLg(), row["rankIdLg"]);
  }
  EXPECT_EQ(cm.getGuankaConfById(101004008), nullptr) << "there is no mode 8";
}

TEST_F(GameDataLoader, GodKillerPayReadsByPlace) {
  ConfigManager& cm = ConfigManager::getInstance();
  for (const json& row : table("godkiller")) {
    auto conf = cm.getGodkillerConfById(row["id"]);
    ASSERT_NE(conf, nullptr);
    // Places count from 1 as in the column names; the first and the last column are read to pin
    // both ends of the range.
    EXPECT_EQ(conf->god(1), row["god1"]);
    EXPECT_EQ(conf->god(25), row["god25"]);
  }
}

}  // namespace
