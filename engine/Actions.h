#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// The basic actions. Each create function returns a fresh action to hand to
// Node::runAction (or to a sequence, spawn or repeat).

class MoveTo : public ActionInterval {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
  MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_, end_, delta_;
};

class MoveBy : public MoveTo {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(float duration, Vec2 delta) : MoveTo(duration, {}), by_(delta) {}
  void startWithTarget(Node* target) override;

 private:
  Vec2 by_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1, endX_, endY_, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float scale);
  static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
  ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
  void startWithTarget(Node* target) override;

 private:
  float byX_, byY_;
};

class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float start_ = 0, end_, delta_ = 0;
};

class RotateBy : public RotateTo {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(float duration, float degrees) : RotateTo(duration, 0), by_(degrees) {}
  void startWithTarget(Node* target) override;

 private:
  float by_;
};

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, std::uint8_t opacity);
  FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  std::uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create();
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create();
  void update(float t) override;
};

// Calls a function (with the target) once.
class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn);
  static std::shared_ptr<CallFunc> create(std::function<void(Node*)> fn);
  void update(float t) override;

 private:
  std::function<void()> fn_;
  std::function<void(Node*)> fnNode_;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create();
  void update(float t) override;
};

// Runs its actions one after another. Time left over by one action in a frame
// flows into the next, so a sequence lasts exactly the sum of its parts.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
  static std::shared_ptr<Sequence> create(std::initializer_list<FiniteTimeActionPtr> actions) {
    return create(std::vector<FiniteTimeActionPtr>(actions));
  }
  explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override;
  void stop() override;

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::size_t current_ = 0;
  bool started_ = false;
  double childElapsed_ = 0;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
  static std::shared_ptr<Spawn> create(std::initializer_list<FiniteTimeActionPtr> actions) {
    return create(std::vector<FiniteTimeActionPtr>(actions));
  }
  explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override;
  void stop() override;

 private:
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<bool> running_;
};

// Runs the inner action times times in a row.
class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
  Repeat(FiniteTimeActionPtr action, unsigned times);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override;
  void stop() override;

 private:
  FiniteTimeActionPtr inner_;
  unsigned times_;
  unsigned done_ = 0;
  bool started_ = false;
  double childElapsed_ = 0;
};

class RepeatForever : public ActionInterval {
 public:
  static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr action);
  explicit RepeatForever(FiniteTimeActionPtr action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 private:
  FiniteTimeActionPtr inner_;
  double childElapsed_ = 0;
};

// Runs an action on another node while being run (and stopped) on this one:
// a board runs its tiles' moves so that stopping a tile's own actions does
// not cut the board's move short. The other node is kept alive meanwhile.
class TargetedAction : public ActionInterval {
 public:
  static std::shared_ptr<TargetedAction> create(std::shared_ptr<Node> target, FiniteTimeActionPtr action);
  TargetedAction(std::shared_ptr<Node> target, FiniteTimeActionPtr action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override;
  void stop() override;

 private:
  std::shared_ptr<Node> forced_;
  FiniteTimeActionPtr inner_;
};

}  // namespace engine
