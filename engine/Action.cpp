/*
 * Turns frame time into progress: a step adds dt to the elapsed time and hands update that time as
 * a clamped fraction of the duration, while an instant jumps straight to 1.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}
void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.f, duration); }

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= duration_; }

void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  }
  elapsed_ += dt;
  float t = duration_ <= 0 ? 1.f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
  // Summed float steps can land a hair short: three of 0.1f miss 0.3f by about 7e-9, and the last
  // update still gets exactly 1.
  if (elapsed_ + kEpsilon >= duration_) t = 1.f;
  update(t);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  done_ = true;
  update(1.f);
}

}  // namespace engine
