#pragma once
// The gold a tapped figure of the free-scroll map may drop: on a won draw
// (one chance in two) one gold is paid when at least 8 whole seconds of the
// wall clock have passed since the last payment. Before the first won draw
// there is no last payment; that draw takes 1 as it, so it always pays.

#include <optional>

namespace mFigureGold {

inline constexpr long long kGap = 8;

struct Decision {
  bool pay = false;
  std::optional<long long> lastGoldReward;  // after the tap
};

Decision tap(std::optional<long long> lastGoldReward, long long nowSeconds, bool wonDraw);

}  // namespace mFigureGold
