/*
 * Draws a character key from one roll and the largest key on the board; the overload without a
 * roll takes both the roll and the uniform pick from the process's random source.
 */
#include "app/model/rules/lotteryDraw.h"

#include <algorithm>

#include "engine/Random.h"

namespace lotteryDraw {

int maxKey(const std::vector<int>& keys, int total) {
  int best = 0;
  for (int k : keys)
    if (k <= total && k > best) best = k;
  return best > 0 ? best : total;
}

int draw(int maxkey, int total, int r, const std::function<int(int, int)>& uniformInt) {
  const int m = maxkey, t = total;
  if (r < 2 && t <= m) return t;
  if (r < 5 && t - 1 <= m) return t - 1;
  if (r < 15 || m < 2) return 1;
  // The top two keys stay out of the uniform pick: with maxkey 8 and total 8 it covers 2 to 6.
  const int hi = std::min(m, t - 2);
  if (hi < 2) return 1;
  return std::clamp(uniformInt(2, hi), 2, hi);
}

int draw(int maxkey, int total) {
  return draw(maxkey, total, engine::random::uniformInt(0, 99),
              [](int lo, int hi) { return engine::random::uniformInt(lo, hi); });
}

}  // namespace lotteryDraw
