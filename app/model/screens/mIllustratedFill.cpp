/*
 * Turns a percentage into the width of the fill and moves a shown value towards its target one
 * point at a time.
 */
#include "app/model/screens/mIllustratedFill.h"

namespace mIllustratedFill {

float fillWidth(float barWidth, double percent) {
  const float full = barWidth - 2 * kInset;
  if (percent <= 0) return kHeight;
  if (percent >= 100) return full;
  // For a bar 415 wide, full is 361, and 50 percent gives 300 * 50 / 100 + 61 = 211.
  return static_cast<float>((full - kHeight) * percent / 100.0 + kHeight);
}

std::optional<double> nextStep(double shown, double target) {
  // From 3.5 towards 5 the value steps to 4.5 and stops there, as 5.5 would pass the target.
  if (shown + 1 <= target) return shown + 1;
  if (shown - 1 >= target) return shown - 1;
  return std::nullopt;
}

}  // namespace mIllustratedFill
