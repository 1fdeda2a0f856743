/*
 * Builds the dialog's texts by joining coloured pieces into markup; only the intro line stays
 * plain text. The mode decides twice, in unlockedByScore for the panel height and in conditionLine
 * for the wording, so a mode with a new kind of condition has to be added to both.
 */
#include "app/model/screens/mLockedLevel.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfRows.h"

namespace mLockedLevel {

std::string piece(const char* color, const std::string& text) {
  return fmt::format("<div fontColor=#{}>{}</div>", color, text);
}

// Mode 7 is listed as false although its condition names a score, because points from any palace
// count there, not just those of the previous level.
bool unlockedByScore(int mode) {
  switch (mode) {
    case 0:
    case 7:
    case 9:
    case 12:
    case 13: return false;
    default: return true;
  }
}

float playerPanelHeight(int mode) { return unlockedByScore(mode) ? 400.f : 360.f; }

std::vector<std::string> levelLines(const GuankaiosConf& conf) {
  return {
      piece(kBrown, "小主尚未结识的神秘角色"),
      piece(kBrown, "只在茶余饭后偶然问得此人传说："),
      piece(kBrown, "「") + piece(kGreen, conf.charLockedDesc()) + piece(kBrown, "」"),
      piece(kBrown, "TA，究竟是什么样的人呢？"),
  };
}

std::string introLine(const GuankaiosConf& conf) { return fmt::format("{}:{}", "关卡简介", conf.intro()); }

// Only mode 0 and the default case print prevName. When it is empty, the red piece is empty and
// the rest of the sentence still appears.
std::string conditionLine(const GuankaiosConf& conf, const std::string& prevName) {
  std::string out = piece(kBrown, "解锁条件:");
  const std::string score = std::to_string(conf.unlockscore());
  switch (conf.gamemode()) {
    case 0: return out + piece(kRed, prevName) + piece(kBrown, "合成") + piece(kRed, "太后");
    case 9: return out + piece(kRed, "任意两个宫殿解锁神魔即可");
    case 7: return out + piece(kRed, "任意宫") + piece(kBrown, "达到") + piece(kRed, score) + piece(kBrown, "分");
    case 12: return out + piece(kRed, "碎玉轩") + piece(kBrown, "解锁") + piece(kRed, "神魔");
    case 13: return out + piece(kRed, "延禧宫") + piece(kBrown, "解锁") + piece(kRed, "神魔");
    default: return out + piece(kRed, prevName) + piece(kBrown, "达到") + piece(kRed, score) + piece(kBrown, "分");
  }
}

long long missingPoints(long long unlockscore, std::optional<long long> savedScore) {
  // With an unlock score of 5000, a saved 3200 leaves 1800, a saved 6000 gives -1000, raised to 0,
  // and no saved game leaves the full 5000.
  return std::max(0LL, unlockscore - savedScore.value_or(0));
}

std::string missingLine(long long points) {
  return piece(kBrown, "目前还差:") + piece(kRed, std::to_string(points)) + piece(kBrown, "分");
}

}  // namespace mLockedLevel
