#pragma once

#include <memory>

#include "engine/Action.h"

namespace engine {

// Wraps an interval action and bends its time: the inner action sees f(t)
// instead of t. Durations are the inner action's.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  // The easing curve, f(0) = 0 and f(1) = 1.
  virtual float ease(float t) const = 0;

 protected:
  explicit ActionEase(std::shared_ptr<ActionInterval> inner);
  std::shared_ptr<ActionInterval> inner_;
};

// t^rate.
class EaseIn : public ActionEase {
 public:
  static std::shared_ptr<EaseIn> create(std::shared_ptr<ActionInterval> inner, float rate);
  EaseIn(std::shared_ptr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
  float ease(float t) const override;

 private:
  float rate_;
};

// t^(1/rate).
class EaseOut : public ActionEase {
 public:
  static std::shared_ptr<EaseOut> create(std::shared_ptr<ActionInterval> inner, float rate);
  EaseOut(std::shared_ptr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
  float ease(float t) const override;

 private:
  float rate_;
};

// Ease in with the rate over the first half, ease out over the second.
class EaseInOut : public ActionEase {
 public:
  static std::shared_ptr<EaseInOut> create(std::shared_ptr<ActionInterval> inner, float rate);
  EaseInOut(std::shared_ptr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
  float ease(float t) const override;

 private:
  float rate_;
};

// 1 - (1 - t)^2.
class EaseQuadraticActionOut : public ActionEase {
 public:
  static std::shared_ptr<EaseQuadraticActionOut> create(std::shared_ptr<ActionInterval> inner);
  explicit EaseQuadraticActionOut(std::shared_ptr<ActionInterval> inner) : ActionEase(std::move(inner)) {}
  float ease(float t) const override;
};

// 1 - (1 - t)^4.
class EaseQuarticActionOut : public ActionEase {
 public:
  static std::shared_ptr<EaseQuarticActionOut> create(std::shared_ptr<ActionInterval> inner);
  explicit EaseQuarticActionOut(std::shared_ptr<ActionInterval> inner) : ActionEase(std::move(inner)) {}
  float ease(float t) const override;
};

// 1 - 2^(-10 t), exactly 1 at t = 1.
class EaseExponentialOut : public ActionEase {
 public:
  static std::shared_ptr<EaseExponentialOut> create(std::shared_ptr<ActionInterval> inner);
  explicit EaseExponentialOut(std::shared_ptr<ActionInterval> inner) : ActionEase(std::move(inner)) {}
  float ease(float t) const override;
};

// The identity curve (an explicit "linear" easing).
class EaseLinear : public ActionEase {
 public:
  static std::shared_ptr<EaseLinear> create(std::shared_ptr<ActionInterval> inner);
  explicit EaseLinear(std::shared_ptr<ActionInterval> inner) : ActionEase(std::move(inner)) {}
  float ease(float t) const override { return t; }
};

}  // namespace engine
