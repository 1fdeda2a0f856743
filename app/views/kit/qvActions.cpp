/*
 * Builds movement and fade actions from engine sequences, plus the idle ladybug. The black cover
 * is a side effect of asking for its action: the layer joins the running scene at once and the
 * action given back only animates it. The ladybug's run, stop and tick functions share one
 * heap-held state, so they go on working after the struct is copied.
 */
#include "app/views/kit/qvActions.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/utilities/scheduler.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace qv::actions {

// With x = y = 5 the node visits (5, 5), (-5, -5), (5, -5) and (-5, 5), passing through its start
// after each.
engine::FiniteTimeActionPtr shakeAction(const ShakeParams& p) {
  const float t = p.dt / 8;
  const float x = p.x, y = p.y;
  using engine::MoveBy;
  return engine::Sequence::create({MoveBy::create(t, {x, y}), MoveBy::create(t, {-x, -y}), MoveBy::create(t, {-x, -y}),
                                   MoveBy::create(t, {x, y}), MoveBy::create(t, {x, -y}), MoveBy::create(t, {-x, y}),
                                   MoveBy::create(t, {-x, y}), MoveBy::create(t, {x, -y})});
}

engine::ActionPtr newBounceAction(const BounceParams& p) {
  auto once = engine::Sequence::create(
      {engine::MoveBy::create(p.dt / 2, p.disxy), engine::MoveBy::create(p.dt / 2, {-p.disxy.x, -p.disxy.y})});
  if (p.rt == -1) return engine::RepeatForever::create(once);
  // The clamp comes before the cast, so an rt of 0 or -3 plays once instead of becoming a huge
  // unsigned count.
  return engine::Repeat::create(once, static_cast<unsigned>(std::max(p.rt, 1)));
}

namespace {

// The black cover, put on the running scene; nullptr without one.
engine::Node::Ptr blackCover() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  auto layer = qv::ui::newLayerColor(engine::Director::getInstance()->getVisibleSize(), kvq::COLOR_BLACK);
  qv::ui::btnExtends(layer);
  layer->setOpacity(0);
  // From here on the cover takes touches, even before its action runs; an action that is never run
  // leaves it there.
  qv::ui::addToCenter(layer, scene);
  return layer;
}

}  // namespace

engine::FiniteTimeActionPtr newBlackInOutAction() {
  auto layer = blackCover();
  if (!layer) return nullptr;
  return engine::TargetedAction::create(
      layer,
      engine::Sequence::create({engine::FadeIn::create(1), engine::FadeOut::create(1), engine::RemoveSelf::create()}));
}

engine::FiniteTimeActionPtr newBlackInAction(float delay) {
  auto layer = blackCover();
  if (!layer) return nullptr;
  const int wait = static_cast<int>(delay);
  // The test is on the truncated value, so -1.5 also lands here. Nothing in this branch removes
  // the layer.
  if (wait == -1) return engine::TargetedAction::create(layer, engine::FadeIn::create(1));
  return engine::TargetedAction::create(
      layer, engine::Sequence::create({engine::FadeIn::create(1), engine::DelayTime::create(static_cast<float>(wait)),
                                       engine::FadeOut::create(1), engine::RemoveSelf::create()}));
}

Ladybug newLadybugAction() {
  Ladybug bug;
  bug.node = qv::ui::newCSNode("aniBug.json");
  bug.timeline = qv::ui::newTimeline("aniBug.json");
  if (bug.node && bug.timeline) bug.node->runAction(bug.timeline);
  struct State {
    int count = 1;
    scheduler::Handle handle = 0;
  };
  auto state = std::make_shared<State>();
  // A weak reference, so a pending tick does not keep the timeline alive.
  std::weak_ptr<engine::ui::ActionTimeline> timeline = bug.timeline;
  auto tick = [state, timeline] {
    // After run() the first tick takes the count from 1 to 0 and the second plays.
    if (state->count == 0) {
      if (auto t = timeline.lock()) t->gotoFrameAndPlay(0, 20, false);
      state->count = engine::random::uniformInt(1, 5);
    } else {
      --state->count;
    }
  };
  bug.run = [state, tick] {
    state->count = 1;
    if (auto* scene = engine::Director::getInstance()->getRunningScene())
      scene->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::DelayTime::create(1), engine::CallFunc::create(tick)})));
    // Dropping the earlier handle keeps a repeated run() from leaving two global ticks.
    if (state->handle) scheduler::unscheduleGlobal(state->handle);
    state->handle = scheduler::scheduleGlobal([tick](float) { tick(); }, 1);
  };
  bug.stop = [state] {
    if (state->handle) scheduler::unscheduleGlobal(state->handle);
    state->handle = 0;
  };
  return bug;
}

}  // namespace qv::actions
