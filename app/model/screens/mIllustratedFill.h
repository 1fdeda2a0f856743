#pragma once
// The arithmetic of the collection's fill bar: a frame of the bar's width
// and height 61, the fill standing 27 in from its left.

#include <optional>

namespace mIllustratedFill {

inline constexpr float kHeight = 61.f;
inline constexpr float kInset = 27.f;

// The fill's width for a percentage: 61 at or under 0, width - 54 at or
// over 100, in between (width - 54 - 61) * p / 100 + 61.
float fillWidth(float barWidth, double percent);
// One step of the animation from the shown value towards the target: one
// whole point up or down, or nothing once the next step would pass it.
std::optional<double> nextStep(double shown, double target);

}  // namespace mIllustratedFill
