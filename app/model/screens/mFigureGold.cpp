/*
 * Decides a single tap from its arguments and stores nothing, so the caller has to keep the
 * returned time and pass it to the next tap.
 */
#include "app/model/screens/mFigureGold.h"

namespace mFigureGold {

Decision tap(std::optional<long long> lastGoldReward, long long nowSeconds, bool wonDraw) {
  if (!wonDraw) return {false, lastGoldReward};
  const long long last = lastGoldReward.value_or(1);
  // With a last payment at 100, a won draw at 107 pays nothing and one at 108 pays.
  if (nowSeconds - last < kGap) return {false, last};
  return {true, nowSeconds};
}

}  // namespace mFigureGold
