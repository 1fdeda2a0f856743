#pragma once
// What the player's achievement record shows: per mode with leaderboards, a
// line per board with the best rank and score and its medal, and the gold
// the mode has paid; all from the statistics kept in the cloud map.

#include <string>
#include <vector>

struct MyAchievementBoardLine {
  std::string label;   // "总榜", "周赛", "技巧" or "变态"
  std::string rankId;  // empty: the mode has no such board (an empty slot)
  long long bestRank = 0;
  long long bestScore = 0;
  std::string medal;
  std::string rankText;   // "%s历史最高：%d名"
  std::string scoreText;  // "分数：%d"
};

struct MyAchievementRow {
  std::string cnName;
  int gamemode = 0;
  std::vector<MyAchievementBoardLine> lines;
  long long gold = 0;
  std::string goldText;  // "小主累计获得奖励：%d元宝"
};

namespace mMyAchievement {

// "jinpai" for 1, "yinpai" 2 to 5, "tongpai" 6 to 10, else "jiangpai".
std::string medal(long long bestRank);
bool isPrincessMode(int gamemode);
// The rank data rows but the tutorial's, by order.
std::vector<MyAchievementRow> rows();
// The nickname, or "匿名用户" when the player has none.
std::string nicknameText();

}  // namespace mMyAchievement
