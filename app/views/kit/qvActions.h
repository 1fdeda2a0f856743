#pragma once
// Ready-made movement actions.

#include <functional>
#include <memory>
#include <optional>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "engine/ui/ActionTimeline.h"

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

// An opaque black layer of the screen size, touchable (so nothing under it
// takes touches) and fully transparent, centred on the running scene; the
// action given back is targeted at it: fade in over 1 s, fade out over 1 s,
// remove the layer. Run it on any node (the scene will do). Without a running
// scene there is nothing to cover: nullptr.
engine::FiniteTimeActionPtr newBlackInOutAction();
// The same layer. delay -1: the action only fades it in over 1 s (the screen
// stays black); otherwise fade in over 1 s, wait delay whole seconds (the
// fraction is dropped), fade out over 1 s, remove the layer.
engine::FiniteTimeActionPtr newBlackInAction(float delay);

// An idle ladybug from the generated layout "aniBug": its timeline runs on
// its node. run() starts a countdown at 1 that ticks every second, both as a
// repeating action on the running scene and on the global scheduler; at each
// tick a count of 0 plays frames 0 to 20 once and draws a new count from 1 to
// 5, any other count goes down by one. stop() cancels the global scheduler's
// tick only. A missing "aniBug" layout is a programming error
// (qv::AssertionError, from the layout loader).
struct Ladybug {
  engine::Node::Ptr node;
  std::shared_ptr<engine::ui::ActionTimeline> timeline;
  std::function<void()> run;
  std::function<void()> stop;
};
Ladybug newLadybugAction();

}  // namespace qv::actions
