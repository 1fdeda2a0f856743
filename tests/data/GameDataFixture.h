#pragma once

// Shared helpers of the game-data tests: the package's tables read straight
// from their files, the item-id parts and the game's fixed expectations.

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gamedata {

// Where the package lies: the tests get it in PALACE_RES_DIR; a program run
// by hand falls back to the build's own folder.
inline std::string resDir() {
  const char* env = std::getenv("PALACE_RES_DIR");
  if (env != nullptr && *env != '\0') return env;
  return PALACE_RES_DIR;
}

// One table file by its name ("guankaIOS"), parsed once per program.
inline const nlohmann::json& table(const std::string& name) {
  static std::map<std::string, nlohmann::json> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  const std::string path = resDir() + "/client_config/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return cache.emplace(name, nlohmann::json::parse(text.str())).first->second;
}

inline const nlohmann::json* findRow(const nlohmann::json& rows, long long id) {
  for (const nlohmann::json& row : rows) {
    if (row.contains("id") && row["id"] == id) return &row;
  }
  return nullptr;
}

inline int majorOf(long long id) { return static_cast<int>(id / 1000000); }
inline int minorOf(long long id) { return static_cast<int>(id % 1000000 / 1000); }
inline int indexOf(long long id) { return static_cast<int>(id % 1000); }

inline std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, sep)) pieces.push_back(piece);
  if (!text.empty() && text.back() == sep) pieces.emplace_back();
  return pieces;
}

// Every table, its id kind: major and minor (-1: any minor; major 0: the
// player table's row 1).
struct TableScheme {
  const char* file;
  int major;
  int minor;
  const char* getter;  // the loader's name part
};
inline constexpr std::array<TableScheme, 22> kTables = {{
    {"daojuIOS", 101, 1, "Daojuios"},
    {"daojuAndroid", 101, 1, "Daojuandroid"},
    {"consumable", 101, 3, "Consumable"},
    {"guankaIOS", 101, 4, "Guankaios"},
    {"guankaAndroid", 101, 4, "Guankaandroid"},
    {"shenmo", 101, 5, "Shenmo"},
    {"jieju", 101, 6, "Jieju"},
    {"ctrl", 101, 7, "Ctrl"},
    {"virtual", 101, 8, "Virtual"},
    {"chengjiu", 101, 9, "Chengjiu"},
    {"moshen", 101, 10, "Moshen"},
    {"godkiller", 101, 11, "Godkiller"},
    {"rank", 101, 12, "Rank"},
    {"rankData", 101, 13, "Rankdata"},
    {"checkinReward", 101, 14, "Checkinreward"},
    {"yifu", 101, 15, "Yifu"},
    {"faxing", 101, 16, "Faxing"},
    {"checkinRes", 101, 17, "Checkinres"},
    {"illustratedReward", 101, 18, "Illustratedreward"},
    {"black", 101, 19, "Black"},
    {"illustrated", 102, -1, "Illustrated"},
    {"user", 0, 0, "User"},
}};

inline constexpr std::array<int, 14> kModes = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};
inline constexpr std::array<int, 12> kCollectionModes = {14, 0, 2, 3, 1, 4, 5, 6, 7, 9, 10, 11};

inline std::map<int, nlohmann::json> levelsByMode() {
  std::map<int, nlohmann::json> levels;
  for (const nlohmann::json& row : table("guankaIOS")) levels[row["gamemode"].get<int>()] = row;
  return levels;
}

// The keys the achievement tracker can mark, filled in with the level rows'
// character words: per-mode normal-game and item keys for every mode with a
// normal game over (all but the prince and the tutorial), cold-palace keys for
// the modes with a cold palace, rank keys for the modes with a normal board.
inline std::set<std::string> expectedAchievementKeys(const std::map<int, nlohmann::json>& levels) {
  std::set<std::string> keys;
  int boards = 0;
  for (const auto& [mode, row] : levels) {
    const std::string word = row["ename"];
    if (mode != 9 && mode != 14) {
      for (int t : {9, 50, 99}) keys.insert("game_nm_play_" + std::to_string(t) + "_" + word);
      keys.insert("hdh_used_in_" + word + "_9");
      keys.insert("jh_used_in_" + word + "_9");
    }
    if (row["hasLenggong"] == 1) {
      for (int t : {9, 50}) keys.insert("game_lg_play_" + std::to_string(t) + "_" + word);
    }
    if (!row["rankIdNm"].get<std::string>().empty()) {
      keys.insert("rank_nm_" + word + "_top100");
      ++boards;
    }
  }
  for (int t : {999, 9999}) keys.insert("game_nm_play_" + std::to_string(t));
  keys.insert("game_lg_play_999");
  for (int t : {30, 15}) keys.insert("game_lg_gameover_" + std::to_string(t));
  for (int t : {95, 10}) keys.insert("huangzi_gold_" + std::to_string(t));
  for (int t : {100, 999, 9999}) keys.insert("huangzi_total_gold_" + std::to_string(t));
  for (int t : {1, 9, 50, 99, 500, 999}) keys.insert("hm_used_" + std::to_string(t));
  for (int t : {1, 50, 99, 500, 999}) {
    keys.insert("hdh_used_" + std::to_string(t));
    keys.insert("jh_used_" + std::to_string(t));
  }
  for (int t : {200, 300, 500, 999, 9999}) keys.insert("chonghua_gold_used_" + std::to_string(t));
  keys.insert("rank_nm_5_top100");
  keys.insert("rank_nm_2_top3");
  for (int k = 1; k <= boards; ++k) keys.insert("rank_nm_champions_" + std::to_string(k));
  keys.insert("tester");
  return keys;
}

}  // namespace gamedata
