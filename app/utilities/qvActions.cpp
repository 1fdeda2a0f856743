/*
 * Builds movement actions from relative MoveBy steps that sum to zero.
 */
#include "app/utilities/qvActions.h"

#include <algorithm>

#include "engine/Actions.h"

namespace qv::actions {

engine::FiniteTimeActionPtr shakeAction(const ShakeParams& p) {
  const float t = p.dt / 8;
  const float x = p.x, y = p.y;
  using engine::MoveBy;
  // Visits the four diagonal corners and returns to the centre after each: with x = y = 5 the
  // offsets run (5, 5), (0, 0), (-5, -5), (0, 0), (5, -5), (0, 0), (-5, 5), (0, 0).
  return engine::Sequence::create({MoveBy::create(t, {x, y}), MoveBy::create(t, {-x, -y}), MoveBy::create(t, {-x, -y}),
                                   MoveBy::create(t, {x, y}), MoveBy::create(t, {x, -y}), MoveBy::create(t, {-x, y}),
                                   MoveBy::create(t, {-x, y}), MoveBy::create(t, {x, -y})});
}

engine::ActionPtr newBounceAction(const BounceParams& p) {
  auto once = engine::Sequence::create({engine::MoveBy::create(p.dt / 2, p.disxy),
                                        engine::MoveBy::create(p.dt / 2, {-p.disxy.x, -p.disxy.y})});
  if (p.rt == -1) return engine::RepeatForever::create(once);
  // An rt of 0 or below -1 plays once; without the clamp a negative count would turn into a huge
  // unsigned one.
  return engine::Repeat::create(once, static_cast<unsigned>(std::max(p.rt, 1)));
}

}  // namespace qv::actions
