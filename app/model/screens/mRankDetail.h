#pragma once
// What the leaderboard detail shows: which board a (game type, mode) pair
// names, the state of its record, and each row's rank title, nickname, score
// and highlight, read safely from the service's answer.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mRankDetail {

inline constexpr std::size_t kNicknameChars = 9;
inline constexpr unsigned kBrown = 0x68402A;
inline constexpr unsigned kRed = 0xAF3634;

inline constexpr const char* kWaitingText = "正在刷新排行榜，请稍等";
inline constexpr const char* kFailedText = "获取排行榜失败";
inline constexpr const char* kEmptyLeft = "正是小主一展身手的大好机会";
inline constexpr const char* kEmptyRight = "后宫人才凋零";

// The board of a mode for a game type: the rank data row's cnName and its
// leaderboard id field for the type. No value when the table has no row for
// the mode; an empty rankId when the row has no board of the type.
struct BoardIdentity {
  std::string name;
  std::string rankId;
};
std::optional<BoardIdentity> boardIdentity(const std::string& gameType, int gamemode);

enum class State { Waiting, Failed, Empty, Shown };
State stateOf(const nlohmann::json& record);

// The title of a rank: "女皇" (red), "皇后", "贵妃" (brown, size 40, with a
// cream outline); any other rank its number (size 30); no rank "-".
struct RowTitle {
  std::string text;
  float size = 30;
  unsigned color = kBrown;
  bool outline = false;
};
RowTitle rowTitle(long long rank);

struct Row {
  long long rank = 0;  // 0: the row carries no readable rank
  std::string nickname;
  std::string score;
  bool own = false;
};
// A row of the answer; fields that are missing or of the wrong kind show
// as empty (score) or no rank.
Row readRow(const nlohmann::json& item, const std::string& myUserId);
std::vector<Row> rows(const nlohmann::json& record, const std::string& myUserId);
// The row's user id equals the player's, and the player's is not empty.
bool isOwnRow(const nlohmann::json& userId, const std::string& myUserId);

// The own-rank block: the player's score and rank (0 when none).
std::string myScoreText(const nlohmann::json& record);
std::string myRankText(const nlohmann::json& record);

}  // namespace mRankDetail
