#pragma once

#include <memory>

namespace engine {

class Node;

// Base of every action. An action is started on one target by the
// ActionManager (Node::runAction), stepped once per frame with the frame's dt,
// and dropped when done or stopped. Actions made by the create functions are
// used once; build a new one to run again.
class Action {
 public:
  static constexpr int kInvalidTag = -1;

  virtual ~Action() = default;

  // Binds the action to its target and resets its progress.
  virtual void startWithTarget(Node* target);
  // Called when the action ends or is removed; the target is released.
  virtual void stop();
  virtual bool isDone() const { return true; }
  // Advances by dt seconds.
  virtual void step(float dt);
  // Applies progress t in [0, 1] (interval actions) or does the instant's work.
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  // The node the action was run on (it may act on another: TargetedAction).
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }

 protected:
  float duration_ = 0.f;
};

// Runs over its duration; update receives elapsed / duration.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  float getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(float duration);
  double elapsed_ = 0;
  bool firstTick_ = true;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;

 protected:
  bool done_ = false;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace engine
