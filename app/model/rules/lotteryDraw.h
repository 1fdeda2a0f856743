#pragma once
// The replay lottery's rules, without nodes: which characters may be drawn
// and the draw itself.
//
// maxKey: the largest key among the board's keys that is at most `total`
// (special tiles above it are ignored); `total` when none qualifies.
//
// draw, with M = maxkey, T = total, r a uniform whole number 0..99; the
// first rule that holds decides:
//   - r < 2 and T <= M:      the key T
//   - r < 5 and T - 1 <= M:  the key T - 1
//   - r < 15, or M < 2:      the key 1
//   - otherwise a uniform key from 2 to min(M, T - 2).
// The last rule needs T >= 4; for a smaller T (the tutorial's 3) its range is
// empty and the draw gives key 1.

#include <functional>
#include <vector>

namespace lotteryDraw {

int maxKey(const std::vector<int>& keys, int total);
// uniformInt(lo, hi): a whole number from lo to hi, both included.
int draw(int maxkey, int total, int r, const std::function<int(int lo, int hi)>& uniformInt);
// The draw on the process's random source.
int draw(int maxkey, int total);

}  // namespace lotteryDraw
