/*
 * Declares a hop by an offset and, derived from it, a hop to a fixed point that works out its
 * offset when it starts.
 */
#pragma once

#include <memory>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// Moves by `delta` in `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
 public:
  static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
  // A count below 1 becomes 1, so 0 jumps still gives a single arc.
  JumpBy(float duration, Vec2 delta, float height, int jumps)
      : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_, delta_;
  float height_;
  int jumps_;
};

// Jumps to a position.
class JumpTo : public JumpBy {
 public:
  static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
  // Passes an empty offset, because the node's position is not known until the action starts.
  JumpTo(float duration, Vec2 position, float height, int jumps)
      : JumpBy(duration, {}, height, jumps), end_(position) {}
  void startWithTarget(Node* target) override;

 private:
  Vec2 end_;
};

}  // namespace engine
