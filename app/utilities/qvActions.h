#pragma once
// Ready-made movement actions.

#include <optional>

#include "engine/Action.h"
#include "engine/Types.h"

namespace qv::actions {

struct ShakeParams {
  float dt = 1.f;  // total duration
  float x = 5.f;
  float y = 5.f;
};
// Eight relative moves of dt / 8 each; the node ends where it started.
engine::FiniteTimeActionPtr shakeAction(const ShakeParams& params = {});

struct BounceParams {
  engine::Vec2 disxy;
  float dt = 1.f;
  int rt = 1;  // -1: for ever
};
// Out by disxy over dt / 2 and back over dt / 2, rt times or for ever.
engine::ActionPtr newBounceAction(const BounceParams& params);

}  // namespace qv::actions
