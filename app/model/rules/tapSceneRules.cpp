/*
 * Answers the tap scenes' small questions from plain arguments and keeps no state of its own; only
 * tapAccepted looks further, asking savePace whether the next step may start.
 */
#include "app/model/rules/tapSceneRules.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "app/model/services/SavePace.h"

namespace tapSceneRules {

bool tapAccepted(bool touchEnabled, bool pause) { return touchEnabled && !pause && savePace::readyForStep(); }

std::string cellKey(CellPoint cell) { return fmt::format("{}_{}", cell.x, cell.y); }

int stepDistance(CellPoint a, CellPoint b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

namespace {
// The rate falls as the distance grows, so the time does not rise steadily: with near 0.12, two
// steps take 0.24, three 0.12, four 0.16 and five 0.15.
float tiered(int d, float near) {
  if (d <= 2) return near * static_cast<float>(d);
  if (d <= 4) return 0.04f * static_cast<float>(d);
  return 0.03f * static_cast<float>(d);
}
}  // namespace

float convergeSlideTime(int d) { return tiered(d, 0.12f); }
float shortSlideTime(int d) { return tiered(d, 0.1f); }
// The floor holds up to three rows, as 0.07 * 3 is 0.21; four rows take 0.28.
float fallTime(int d) { return std::max(0.07f * static_cast<float>(d), 0.21f); }

std::string floaterText(long long delta) {
  if (delta == 0) return {};
  return fmt::format("{}{}", delta > 0 ? "+" : "-", delta > 0 ? delta : -delta);
}

engine::Color3B floaterColor(long long delta) {
  return delta >= 0 ? engine::Color3B{0x1C, 0xC2, 0xA5} : engine::Color3B{0xAF, 0x36, 0x34};
}

engine::Size Geometry::cell() const { return {static_cast<float>(150 * scale), static_cast<float>(110 * scale)}; }
engine::Size Geometry::border() const { return {0.f, static_cast<float>(band * scale)}; }

engine::Size cellButtonSize(const Geometry& g, double heightFactor) {
  // cell() already carries the scale, so it counts twice here: at scale 0.5 and heightFactor 1.5,
  // a 75 x 55 cell gives 37.5 x 41.25.
  const auto cell = g.cell();
  const double w = cell.width + 0.5 * g.border().width;
  return {static_cast<float>(w * g.scale), static_cast<float>(heightFactor * cell.height * g.scale)};
}

}  // namespace tapSceneRules
