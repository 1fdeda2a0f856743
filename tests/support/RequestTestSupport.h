#pragma once

// A player-data world for the tests of Request, CurUser and the game-mode
// rules: a fresh temporary folder with a real database, the settings store on
// it, small game-data tables of our own, the local handler installed, and the
// clocks set to a fixed date. Time moves only through tick().

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace requesttest {

// Local time of a calendar moment, in milliseconds since the epoch.
std::int64_t localMillis(int year, int month, int day, int hour = 12, int minute = 0);

// The tables the world installs (file name under client_config/ -> rows).
std::map<std::string, nlohmann::json> defaultTables();

class RequestWorld : public testsupport::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces one table before the first use (call before register()).
  void setTable(const std::string& file, nlohmann::json rows);
  // The package's own tables of these names (client_config/NAME.json) in
  // place of the test tables, and the package folder as the search path.
  void usePackageTables(std::initializer_list<const char*> tables);
  // Registers a new player (or resumes) through Request and checks success.
  void registerPlayer();

  // The wall clock and the server time (a fresh server stamp), in milliseconds.
  void setNow(std::int64_t millis);
  std::int64_t now() const { return now_; }
  // Advances every clock by dt seconds and ticks the engine.
  void advance(double seconds);

  // The rows of a table, read back from the database.
  std::vector<nlohmann::json> rows(const std::string& table) const;
  nlohmann::json guankaRow(int gamemode) const;
  // Sum of the counts of an item in the database for the current player.
  long long dbCount(long long itemid) const;
  // Snapshot of every player table, for "nothing written" checks.
  nlohmann::json snapshot() const;

  // Bus events seen since SetUp, in order: {name, payload}.
  struct Seen {
    std::string name;
    nlohmann::json payload;
  };
  void listen(const std::string& name);
  std::vector<Seen> seen;

 private:
  std::map<std::string, nlohmann::json> tables_;
  std::vector<unsigned long long> listeners_;
  std::int64_t now_ = 0;
  double mono_ = 1000.0;
};

}  // namespace requesttest
