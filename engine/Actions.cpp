/*
 * Implements the concrete actions: property tweens, instants and the composites that run other
 * actions. A tween reads its start value from the node when started, not when created, and update
 * sets a blend of start and change. Composites replace the inherited step: they share out the
 * frame's dt among their children and start and stop them in turn. When an ease drives a composite
 * through update, Sequence, Spawn and Repeat turn the progress back into a time step. A child may
 * stop its own parent, which clears target_, so the composites test target_ after stepping.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;

std::uint8_t lerpOpacity(std::uint8_t from, std::uint8_t to, float t) {
  // Worked out in float so that fading down cannot wrap around; from 0 to 255 at t = 0.5 gives
  // 127.5, which rounds to 128.
  float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// --- move, scale, rotate, fade -----------------------------------------------

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return std::make_shared<MoveTo>(duration, position);
}
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Reading the position now lets a move inside a sequence set out from where the action before it
  // left the node.
  start_ = target->getPosition();
  delta_ = end_ - start_;
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }
void MoveBy::startWithTarget(Node* target) {
  // The end must be set before the base call, which derives delta_ from it. A second start reads
  // the position again, so repeated moves add up.
  end_ = target->getPosition() + by_;
  MoveTo::startWithTarget(target);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return std::make_shared<ScaleTo>(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
  return std::make_shared<ScaleTo>(duration, sx, sy);
}
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
  if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) {
  return std::make_shared<ScaleBy>(duration, scale, scale);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
  return std::make_shared<ScaleBy>(duration, sx, sy);
}
void ScaleBy::startWithTarget(Node* target) {
  // The factor applies to the current scale: a node at 2 scaled by 1.5 ends at 3, so the base call
  // gets a change of 1.
  endX_ = target->getScaleX() * byX_;
  endY_ = target->getScaleY() * byY_;
  ScaleTo::startWithTarget(target);
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return std::make_shared<RotateTo>(duration, degrees);
}
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // A plain difference with no search for the shorter way round: going from 350 to 10 turns back
  // by 340 degrees.
  delta_ = end_ - start_;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return std::make_shared<RotateBy>(duration, degrees);
}
void RotateBy::startWithTarget(Node* target) {
  end_ = target->getRotation() + by_;
  RotateTo::startWithTarget(target);
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
  return std::make_shared<FadeTo>(duration, opacity);
}
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpOpacity(from_, to_, t));
}
std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }
std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }

std::shared_ptr<DelayTime> DelayTime::create(float duration) { return std::make_shared<DelayTime>(duration); }

// --- instants -----------------------------------------------------------------

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}
std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  auto a = std::make_shared<CallFunc>();
  a->fn_ = std::move(fn);
  return a;
}
std::shared_ptr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
  auto a = std::make_shared<CallFunc>();
  a->fnNode_ = std::move(fn);
  return a;
}
void CallFunc::update(float) {
  // Each create overload fills one of the two callbacks, so one of these calls runs.
  if (fn_) fn_();
  if (fnNode_) fnNode_(target_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::update(float) {
  // Removal may stop the action that is running this one, which is why the composites look at
  // target_ after each child step.
  if (target_) target_->removeFromParent(true);
}

// --- composites ---------------------------------------------------------------

namespace {
// Steps a child by at most what it has left; returns the time used.
double stepChild(FiniteTimeAction& a, double& childElapsed, double left) {
  // A child of 0.5 s that has used 0.4 s takes 0.1 s of a 0.25 s frame, leaving 0.15 s for
  // whatever follows. An instant has nothing remaining, gets a step of 0 and uses no time.
  double remaining = std::max(0.0, static_cast<double>(a.getDuration()) - childElapsed);
  double use = std::min(left, remaining);
  a.step(static_cast<float>(use));
  childElapsed += use;
  // A composite's length is the float sum of its parts, which can fall a hair
  // short of what they take: past its nominal end it gets a hair more, and
  // the rest of the frame if even that is not enough.
  if (!a.isDone() && a.getDuration() > 0 && use >= remaining && left > use) {
    // The extra is at most a millisecond, so little of the next child's time is lost when rounding
    // alone kept this one from finishing.
    const double hair = std::min(left - use, 1e-3);
    a.step(static_cast<float>(hair));
    childElapsed += hair;
    use += hair;
    if (!a.isDone() && left > use) {
      a.step(static_cast<float>(left - use));
      childElapsed += left - use;
      use = left;
    }
  }
  return use;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions) : ActionInterval(0) {
  for (auto& a : actions) {
    // Null entries are dropped here, so the stepping code can use every child without a check.
    if (a) actions_.push_back(std::move(a));
  }
  float d = 0;
  for (auto& a : actions_) d += a->getDuration();
  duration_ = d;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child is started yet; each one starts in step when its turn comes, so it sees the node as
  // its predecessors left it.
  current_ = 0;
  started_ = false;
  childElapsed_ = 0;
}

void Sequence::step(float dt) {
  elapsed_ += dt;
  double left = dt;
  // Several children can run in one frame. The loop goes on even when no time is left, so a call
  // placed after a move happens in the frame the move ends; an interval child is merely started
  // with a step of 0 and breaks out.
  while (current_ < actions_.size() && target_) {
    FiniteTimeAction& a = *actions_[current_];
    if (!started_) {
      a.startWithTarget(target_);
      started_ = true;
      childElapsed_ = 0;
    }
    left -= stepChild(a, childElapsed_, left);
    if (!target_) return;  // stopped from inside (remove-self)
    if (!a.isDone()) break;
    a.stop();
    started_ = false;
    ++current_;
  }
}

void Sequence::update(float t) {
  // Progress becomes an absolute time and only the part beyond elapsed_ is stepped: with a
  // duration of 2 and 0.5 elapsed, t = 0.5 steps 0.5. A curve that moves backwards is ignored, as
  // children cannot be rewound.
  double goal = static_cast<double>(t) * duration_;
  if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

// Judged by the children and not by time, so a float sum that is slightly off cannot cut the last
// one short. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::stop() {
  // Only the child in progress needs stopping; earlier ones were stopped as they finished and
  // later ones were not started.
  if (started_ && current_ < actions_.size()) actions_[current_]->stop();
  started_ = false;
  ActionInterval::stop();
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions) : ActionInterval(0) {
  for (auto& a : actions) {
    if (a) actions_.push_back(std::move(a));
  }
  float d = 0;
  // The longest child sets the length; shorter ones finish early and are skipped from then on.
  for (auto& a : actions_) d = std::max(d, a->getDuration());
  duration_ = d;
  running_.assign(actions_.size(), false);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // All children start before any is stepped, so they read the same initial state of the node.
    actions_[i]->startWithTarget(target);
    running_[i] = true;
  }
}

void Spawn::step(float dt) {
  elapsed_ += dt;
  for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
    if (!running_[i]) continue;
    actions_[i]->step(dt);
    // A stop from inside has already stopped the running children and cleared their flags, so
    // going on would stop this one twice.
    if (!target_) return;
    if (actions_[i]->isDone()) {
      running_[i] = false;
      actions_[i]->stop();
    }
  }
}

void Spawn::update(float t) {
  double goal = static_cast<double>(t) * duration_;
  if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

bool Spawn::isDone() const {
  // With no children, or before a start, no flag is set and this is true.
  return std::none_of(running_.begin(), running_.end(), [](bool r) { return r; });
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (running_[i]) actions_[i]->stop();
    running_[i] = false;
  }
  ActionInterval::stop();
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
  return std::make_shared<Repeat>(std::move(action), times);
}

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(0), inner_(std::move(action)), times_(inner_ ? times : 0) {
  duration_ = inner_ ? inner_->getDuration() * static_cast<float>(times_) : 0.f;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_ = 0;
  started_ = false;
}

void Repeat::step(float dt) {
  elapsed_ += dt;
  double left = dt;
  // Time left over from one round flows into the next. An instant uses none, so all its rounds
  // happen in a single step: a call repeated 3 times fires 3 times in one frame.
  while (done_ < times_ && target_) {
    if (!started_) {
      // Each round starts afresh, so a repeated move by 10 covers 30 in three rounds, while a
      // repeated move to a point has nowhere left to go after the first.
      inner_->startWithTarget(target_);
      started_ = true;
      childElapsed_ = 0;
    }
    left -= stepChild(*inner_, childElapsed_, left);
    if (!target_) return;
    if (!inner_->isDone()) break;
    inner_->stop();
    started_ = false;
    ++done_;
  }
}

void Repeat::update(float t) {
  double goal = static_cast<double>(t) * duration_;
  if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

bool Repeat::isDone() const { return done_ >= times_; }

void Repeat::stop() {
  if (started_) inner_->stop();
  started_ = false;
  ActionInterval::stop();
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
  return std::make_shared<RepeatForever>(std::move(action));
}

// The huge duration, together with a step that leaves elapsed_ at 0, keeps the inherited isDone
// false; this ends only by being stopped.
RepeatForever::RepeatForever(FiniteTimeActionPtr action)
    : ActionInterval(std::numeric_limits<float>::max()), inner_(std::move(action)) {}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
  childElapsed_ = 0;
}

void RepeatForever::step(float dt) {
  if (!inner_) return;
  double left = dt;
  // A zero-length inner action runs once a frame, not endlessly.
  bool instant = inner_->getDuration() <= 0;
  for (int guard = 0; target_; ++guard) {
    // With an inner action of 0.1 s, a frame of 0.25 s runs two full rounds and goes 0.05 s into a
    // third.
    left -= stepChild(*inner_, childElapsed_, left);
    if (!target_ || !inner_->isDone()) return;
    inner_->stop();
    // Restarted at once, so the inner action is in a started state between frames and stop() can
    // pass straight on to it.
    inner_->startWithTarget(target_);
    childElapsed_ = 0;
    // A remainder within kEpsilon is rounding and not worth another round; the guard bounds the
    // rounds in one step when the inner action is tiny compared with dt, and the time still left
    // is dropped.
    if (instant || left <= kEpsilon || guard > 10000) return;
  }
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

std::shared_ptr<TargetedAction> TargetedAction::create(std::shared_ptr<Node> target, FiniteTimeActionPtr action) {
  return std::make_shared<TargetedAction>(std::move(target), std::move(action));
}

// Sharing ownership keeps the other node alive as long as this action exists. The base is
// initialised first, so the duration is read before the action is moved from.
TargetedAction::TargetedAction(std::shared_ptr<Node> target, FiniteTimeActionPtr action)
    : ActionInterval(action ? action->getDuration() : 0.f), forced_(std::move(target)), inner_(std::move(action)) {}

void TargetedAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The inner action is bound to the forced node, while this action's own target_ stays the node
  // it was run on.
  if (inner_ && forced_) inner_->startWithTarget(forced_.get());
}

void TargetedAction::step(float dt) {
  elapsed_ += dt;
  // The full dt is passed on without a cap; the inner action keeps its own time and decides in
  // isDone when both end.
  if (inner_ && forced_) inner_->step(dt);
}

void TargetedAction::update(float t) {
  if (inner_ && forced_) inner_->update(t);
}

// Without an action or a node there is nothing to wait for, so it counts as done and a sequence
// moves past it.
bool TargetedAction::isDone() const { return !inner_ || !forced_ || inner_->isDone(); }

void TargetedAction::stop() {
  if (inner_ && forced_) inner_->stop();
  ActionInterval::stop();
}

}  // namespace engine
