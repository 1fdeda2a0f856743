/*
 * Bends the progress of a wrapped interval action. The inherited step keeps time on the ease
 * itself and calls update, which passes the eased value to the inner action's update. The inner
 * action's step is not called from here, so the ease's own clock decides when the pair is done.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

// The base is initialised before inner_, so the duration is read before the pointer is moved from.
ActionEase::ActionEase(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.f), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  // The end is passed on as exactly 1, whatever the curve would round to.
  if (inner_) inner_->update(t >= 1.f ? 1.f : ease(t));
}

std::shared_ptr<EaseIn> EaseIn::create(std::shared_ptr<ActionInterval> inner, float rate) {
  return std::make_shared<EaseIn>(std::move(inner), rate);
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(std::shared_ptr<ActionInterval> inner, float rate) {
  return std::make_shared<EaseOut>(std::move(inner), rate);
}
// Rate 0 falls back to linear, since 1 / rate would divide by zero.
float EaseOut::ease(float t) const { return rate_ == 0.f ? t : std::pow(t, 1.f / rate_); }

std::shared_ptr<EaseInOut> EaseInOut::create(std::shared_ptr<ActionInterval> inner, float rate) {
  return std::make_shared<EaseInOut>(std::move(inner), rate);
}
float EaseInOut::ease(float t) const {
  // Doubling t gives each half its own stretch: with rate 2, 0.25 gives 0.125, 0.75 gives 0.875,
  // and the halves meet at 0.5.
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1.f - 0.5f * std::pow(2.f - t, rate_);
}

std::shared_ptr<EaseQuadraticActionOut> EaseQuadraticActionOut::create(std::shared_ptr<ActionInterval> inner) {
  return std::make_shared<EaseQuadraticActionOut>(std::move(inner));
}
float EaseQuadraticActionOut::ease(float t) const { return 1.f - (1.f - t) * (1.f - t); }

std::shared_ptr<EaseQuarticActionOut> EaseQuarticActionOut::create(std::shared_ptr<ActionInterval> inner) {
  return std::make_shared<EaseQuarticActionOut>(std::move(inner));
}
float EaseQuarticActionOut::ease(float t) const {
  float u = 1.f - t;
  return 1.f - u * u * u * u;
}

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(std::shared_ptr<ActionInterval> inner) {
  return std::make_shared<EaseExponentialOut>(std::move(inner));
}
float EaseExponentialOut::ease(float t) const { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }

std::shared_ptr<EaseLinear> EaseLinear::create(std::shared_ptr<ActionInterval> inner) {
  return std::make_shared<EaseLinear>(std::move(inner));
}

}  // namespace engine
