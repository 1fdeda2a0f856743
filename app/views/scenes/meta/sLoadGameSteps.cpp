/*
 * Looks up a load step's progress in a fixed table and turns a drawn number into the tenths to
 * show.
 */
#include "app/views/scenes/meta/sLoadGameSteps.h"

#include <algorithm>
#include <array>

namespace sLoadGameSteps {

std::optional<Progress> progress(int step) {
  static constexpr std::array<Progress, kCount> table = {{
      {-1, 0},
      {-1, 0},
      {2, 1},
      {-1, 0},
      {3, 2},
      {5, 2},
      {7, 2},
      {9, 1},
      {10, 0},
  }};
  if (step < 1 || step > kCount) return std::nullopt;
  const Progress p = table[static_cast<std::size_t>(step - 1)];
  // A base of -1 marks a step that shows nothing new.
  if (p.base < 0) return std::nullopt;
  return p;
}

std::optional<int> tenths(int step, int drawn) {
  const auto p = progress(step);
  if (!p) return std::nullopt;
  // Step 6 with a draw of 9 clamps to 2 and gives 7.
  return p->base + std::clamp(drawn, 0, p->spread);
}

}  // namespace sLoadGameSteps
