/*
 * Chains an up move and a down move per hop into one sequence.
 */
#include "app/views/layers/hopAction.h"

#include <vector>

engine::FiniteTimeActionPtr hopAction(float seconds, float dx, float height, int hops) {
  if (hops < 1) hops = 1;
  std::vector<engine::FiniteTimeActionPtr> steps;
  // With 1.2 s, dx 90 and 2 hops, each half lasts 0.3 s and moves 22.5 sideways.
  const float half = seconds / static_cast<float>(hops) / 2;
  const float step = dx / static_cast<float>(hops);
  for (int i = 0; i < hops; ++i) {
    steps.push_back(engine::MoveBy::create(half, {step / 2, height}));
    steps.push_back(engine::MoveBy::create(half, {step / 2, -height}));
  }
  return engine::Sequence::create(steps);
}
