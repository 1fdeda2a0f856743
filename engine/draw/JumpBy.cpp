/*
 * Offsets a node from its stored start along a line plus parabolic hops, so startWithTarget has to
 * run before update.
 */
#include "engine/draw/JumpBy.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (!target_) return;
  float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
  if (t >= 1.f) frac = 0.f;
  // 4f(1-f) peaks at 1: with 2 jumps, t = 0.25 gives frac 0.5 and the full height.
  float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
  target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return std::make_shared<JumpTo>(duration, position, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  // Needs start_, which the base call has just stored.
  delta_ = end_ - start_;
}

}  // namespace engine
