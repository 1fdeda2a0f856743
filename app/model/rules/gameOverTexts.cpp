#include "app/model/rules/gameOverTexts.h"

#include <algorithm>
#include <cmath>

namespace gameOverTexts {

std::string rankText(long long rank) { return rank > 0 ? std::to_string(rank) : kWaiting; }

std::string gapText(double prevScore, std::optional<long long> currentScore) {
  if (prevScore < 0 || !std::isfinite(prevScore)) return kWaiting;
  if (!currentScore) return kNoGame;
  const long long above = static_cast<long long>(std::trunc(prevScore));
  return std::to_string(std::max(0LL, above - *currentScore));
}

}  // namespace gameOverTexts
