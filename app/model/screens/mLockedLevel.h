#pragma once
// What the locked-level dialog says about a level the player has not opened:
// the mystery lines, the intro, the unlock condition and the points still
// missing, as rich-text markup. No node is made here.

#include <optional>
#include <string>
#include <vector>

class GuankaiosConf;

namespace mLockedLevel {

inline constexpr const char* kBrown = "68402a";
inline constexpr const char* kRed = "af3634";
inline constexpr const char* kGreen = "007266";

// "<div fontColor=#COLOR>TEXT</div>".
std::string piece(const char* color, const std::string& text);

// Every mode but 0, 7, 9, 12 and 13 opens by the score of its previous level.
bool unlockedByScore(int mode);
// 400, or 360 for the levels not opened by score.
float playerPanelHeight(int mode);

// The four lines of the level panel.
std::vector<std::string> levelLines(const GuankaiosConf& conf);
// "关卡简介:" and the intro.
std::string introLine(const GuankaiosConf& conf);
// "解锁条件:" followed by the mode's pieces; prevName is the previous level's
// name (empty when its row is missing).
std::string conditionLine(const GuankaiosConf& conf, const std::string& prevName);
// The points still missing: the unlock score less the current score of the
// previous level's saved normal game (0 without one), never below 0.
long long missingPoints(long long unlockscore, std::optional<long long> savedScore);
std::string missingLine(long long points);
inline constexpr const char* kLuckLine = "<div fontColor=#68402a>小主福星高照，定能早日解锁</div>";
inline constexpr const char* kStamp = "尚未解锁";

}  // namespace mLockedLevel
