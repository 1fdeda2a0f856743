#pragma once
// What the leaderboard summary shows: one entry per mode that has a board of
// the chosen game type, and the state and texts of an entry's cell from the
// board record of the leaderboard cache (mRankData).

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class RankdataConf;

struct RankSummaryEntry {
  std::string name;  // the rank data row's cnName
  std::string rankId;
  std::string icon;  // under "rank/"
  int gamemode = 0;
  std::string gameType;
  int order = 0;
};

namespace mRankSummary {

// The leaderboard id and the icon of a rank data row for a game type; no
// value for a type outside the five.
struct BoardFields {
  std::string rankId;
  std::string icon;
};
std::optional<BoardFields> boardFields(const RankdataConf& row, const std::string& gameType);

// Entries of the rows whose board of the type is not empty, by `order`.
std::vector<RankSummaryEntry> entriesForGameType(const std::string& gameType);

// The board record of the leaderboard cache and its event name. A service
// that answers inside the fetch (the desktop simulator) has already filled
// the cache when the placeholder comes back, so the cache is read again.
std::pair<nlohmann::json, std::string> readBoard(const std::string& rankId);

enum class CellKind { Loading, Error, Ready };
// Refreshing (or no record at all) is loading; then an error; else ready.
CellKind cellKind(const nlohmann::json& record);

// The error cell's line: the record's errmsg as plain text, "获取失败"
// when it has none.
std::string errorText(const nlohmann::json& record);

struct ReadyTexts {
  std::string rankText;
  std::string scoreText;
  bool ranked = false;  // logged in with a rank: the mode is the player's
};
// "未登录" logged out; "未上榜" without a rank (0, below 0 or unreadable);
// else "第%d名" and "%d分" (myOriginScore, 0 when unreadable).
ReadyTexts readyTexts(const nlohmann::json& record, bool loggedIn);

// The prince mode's cell also shows "无奖励".
bool showsNoReward(int gamemode);

// Unlocks a ranked board's mode once per summary visit and never when the
// level is already unlocked, so that drawing a cell again writes nothing.
class UnlockOnce {
 public:
  // True when this call asked for the unlock.
  bool unlockFor(const RankSummaryEntry& entry);
  void reset() { done_.clear(); }

 private:
  std::set<std::string> done_;
};

}  // namespace mRankSummary
