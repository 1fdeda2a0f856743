/*
 * Works out the text, sizes and colours of the pre-game dialog from plain values. An absent
 * current score is kept apart from a score of 0 in the score line, but counts as 0 towards the
 * next unlock.
 */
#include "app/model/rules/beforePlayLines.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"

namespace beforePlayLines {

namespace {
constexpr engine::Color4B kReached{0x00, 0x72, 0x66, 255};
constexpr engine::Color4B kShort{0xaf, 0x36, 0x34, 255};
constexpr engine::Color4B kBody{0x68, 0x40, 0x2a, 255};
}  // namespace

std::vector<std::string> unlockLines(const std::string& desc) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = desc.find('$', from);
    // Empty pieces are kept: "a$b$" gives "a", "b" and "", and an empty text gives one empty
    // piece.
    out.push_back(desc.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

float topPanelHeight(std::size_t lines) {
  const long n = static_cast<long>(lines);
  // Seven lines give 350 and three give 220.
  if (n >= 5) return 300.f + 25.f * static_cast<float>(n - 5);
  return 300.f - 40.f * static_cast<float>(5 - n);
}

PlayerPanel playerPanel(int gamemode, bool lockedNext) {
  PlayerPanel p;
  const bool tutorial = gamemode == kvq::GAMEMODE_XINXIU;
  p.collection = jxUtils::isGamemodeSupportCharIllustrated(gamemode);
  p.score = !tutorial;
  p.nextUnlock = lockedNext && !tutorial;
  p.rank = jxUtils::supportRank(gamemode);
  p.gap = tutorial ? 25.f : 15.f;
  // Each negated flag counts as 1, so leaving out two lines gives 350. The score line is not
  // counted, though the tutorial omits it.
  p.height = 430.f - 40.f * static_cast<float>(!p.collection + !p.nextUnlock + !p.rank);
  return p;
}

ScoreLine scoreLine(std::optional<long long> current, long long best) {
  ScoreLine line;
  line.best = std::to_string(best);
  if (!current) {
    line.current = kNoScore;
    line.currentColor = kBody;
  } else {
    line.current = std::to_string(*current);
    // Equalling the best already counts as reached.
    line.currentColor = *current >= best ? kReached : kShort;
  }
  return line;
}

long long pointsToNextUnlock(long long unlockscore, std::optional<long long> current) {
  return std::max(0LL, unlockscore - current.value_or(0));
}

}  // namespace beforePlayLines
