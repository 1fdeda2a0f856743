#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class GuankaiosConf;

// The player's record of one level (one game mode). CurUser keeps one per
// level row and updates it in place whenever a response carries that row, so
// a holder of the record sees every later change. The record never writes:
// every change goes through Request.
class mGuanka {
 public:
  // The current score of a saved game and the best of its kind.
  struct Score {
    long long curscore = 0;
    long long best = 0;
  };

  // A new record for the level item id (101004000 + mode). The level must
  // have a configuration row.
  static std::shared_ptr<mGuanka> create(long long guankaItemId);

  // Merges a level row (as the handler answers it, or an archive entry of the
  // same form).
  void fullUpdate(const nlohmann::json& row);

  // For the normal and princess types: savedNm's curscore and hisBestScoreNm;
  // for weekly normal: savedWkNormal's curscore and wkyBestScoreNm; no result
  // otherwise or when that saved game is missing.
  std::optional<Score> score(const std::string& gameType) const;

  bool isValidGameWkNormal() const;
  bool isValidGameWkSkill() const;
  bool newGameWkSkillRequired() const;
  const std::map<long long, long long>& getDaojusWk() const { return daojusWkSkill; }
  long long getId() const { return id_; }

  // Fields (read by screens, game scenes and the tile engine).
  std::shared_ptr<const GuankaiosConf> conf;  // the level's configuration row
  long long id_ = -1;
  long long itemid = 0;
  int gamemode = -1;
  bool unlocked = false;
  bool godUnlocked = false;
  long long hisBestScoreNm = 0;
  long long hisBestScoreLg = 9999;  // 9999: no cold-palace result yet
  long long wkyBestScoreNm = 0;
  long long wkyBestScoreLg = 9999;
  long long wkyBestScoreSk = 0;
  std::optional<nlohmann::json> savedNm;
  std::optional<nlohmann::json> savedWkNormal;
  std::optional<nlohmann::json> savedWkSkill;
  std::map<long long, long long> daojusWkSkill;
  bool hasGodness = false;
  bool hasLenggong = false;
  bool hasWeekyNormal = false;
  bool hasWeekySkill = false;

  // Decodes a stored saved-game text: none for an absent or empty text, or a
  // text that is not a saved game even after the ":," repair (not JSON, too
  // deep, not a record, a score no integer holds): such a text is logged as an error
  // and kept aside in the data folder under `what` (RefusedData).
  static std::optional<nlohmann::json> decodeSaved(const nlohmann::json& text, const std::string& what = "savedGame");

  // The weekly validity test on one saved game at a given server time (ms).
  static bool isValidWeekly(const std::optional<nlohmann::json>& saved, double serverTimeMs);

 private:
  explicit mGuanka(long long guankaItemId);
  void readConfFlags();
  // Merges the value of one saved-game column of a row into its field: a
  // record is a game already decoded (the handler's answer to a save), a
  // text is decoded unless it is the text `kept` that the field was last
  // decoded from (the fields change only through merges).
  void mergeSaved(std::optional<nlohmann::json>& slot, std::string& kept, const nlohmann::json& value,
                  const char* column);

  // The stored text each saved-game field was last decoded from.
  std::string savedNmText_;
  std::string savedWkNormalText_;
  std::string savedWkSkillText_;
};
