/*
 * Runs a step-by-step beginner lesson on top of a game scene. Binding reads the stored switch and,
 * unless it is true, starts a state machine whose LessonState objects swap rule functions, place
 * input layers and show the hand, tip and voice. An accepted swipe moves to the next step and is
 * then played on the board; a tap, where the step allows one, jumps to the final step. The final
 * step ends the machine and leaves two tips alternating. Unbinding undoes the swaps and takes the
 * nodes away, and alive_ guards callbacks that may fire later.
 */
#include "app/views/plugins/pluginGameNewbieControl.h"

#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/umeng/umeng.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/pluginAudio.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

using newbieLesson::Step;

pluginGameNewbieControl* plugin(QvStateMachine& m) {
  // The pointer form of any_cast gives null on another type instead of throwing, so a state
  // without a plug-in in its environment does nothing.
  auto* const* p = std::any_cast<pluginGameNewbieControl*>(&m.getEnv());
  return p ? *p : nullptr;
}

// One step of the lesson: entering reports its funnel step; handling shows
// its hand, tip and voice and sets its input; leaving takes them away and
// puts back the table function the step replaced.
class LessonState : public QvState {
 public:
  explicit LessonState(Step step) : step_(step) {}
  void onEnter(QvStateMachine& m) override {
    auto* p = plugin(m);
    if (!p || !p->host()) return;
    // The recorded step lets a swipe handler notice that it belongs to a step already left.
    p->setStep(step_);
    p->host()->umOnFirstTimeEnterGame(newbieLesson::info(step_).funnel);
  }
  void onExit(QvStateMachine& m) override {
    auto* p = plugin(m);
    if (!p) return;
    p->hideHand();
    p->hideTip(false);
    // Each swap made in setUpBoard is undone by the step that made it, so the next step starts
    // from the table's own function.
    if (step_ == Step::State1) p->swap().restoreInitialState();
    if (step_ == Step::State2) p->swap().restoreNewTile();
    // Other steps leave their layer in place; the next call to enableTouchEvents removes it before
    // adding another.
    if (step_ == Step::State3 || step_ == Step::StateFinal) p->removeTouchBlocker();
  }
  void handle(QvStateMachine& m) override {
    auto* p = plugin(m);
    if (!p || !p->host()) return;
    const auto& info = newbieLesson::info(step_);
    setUpBoard(*p);
    if (step_ == Step::StateFinal) {
      p->hideHand();
      p->hideTip(false);
      p->enableTouchEvents(true);
      p->enableSwipe(false);
      // Finishing comes before the tip and the voice because leaving the step hides the current
      // tip, which would take this one away at once.
      p->finishLesson();
      p->showTip(info.tip, false);
      p->playVoice(info.voice);
      return;
    }
    listenToTaps(m, *p, info);
    listenToSwipes(m, *p, info);
    if (info.hand) p->showHand("right");
    p->showTip(info.tip, false);
    p->playVoice(info.voice);
  }

 private:
  // The first two steps play on a board of the lesson's own.
  void setUpBoard(pluginGameNewbieControl& p) const {
    // Without a table nothing is swapped and the step plays by the game's own rules.
    GameConf* table = p.host()->newbieGameconf();
    switch (step_) {
      case Step::State1:
        if (table) p.swap().replaceInitialState(newbieLesson::openingBoard(*table));
        break;
      case Step::State2:
        if (table) p.swap().replaceNewTile(newbieLesson::lessonNewTile(*table));
        break;
      default: break;
    }
  }
  // Taps are swallowed, or one tap ends the lesson.
  static void listenToTaps(QvStateMachine& m, pluginGameNewbieControl& p, const newbieLesson::StepInfo& info) {
    // Passing false with no action lays a full-screen button over the board that takes taps and
    // does nothing with them.
    if (info.swallow) {
      p.enableTouchEvents(false);
      return;
    }
    QvStateMachine* machine = &m;
    p.enableTouchEvents(true, [machine] {
      auto* self = plugin(*machine);
      if (!self) return;
      self->enableSwipe(false);
      self->machine().changeToState(std::make_shared<LessonState>(Step::StateFinal));
    });
  }
  // The step's own swipe, which leads on to the next step and plays on the board.
  void listenToSwipes(QvStateMachine& m, pluginGameNewbieControl& p, const newbieLesson::StepInfo& info) const {
    if (!info.ownDetector) {
      p.enableSwipe(false);
      return;
    }
    QvStateMachine* machine = &m;
    const Step step = step_;
    p.enableSwipe(true, [machine, step](const std::string& direction, std::optional<double> speed) {
      auto* self = plugin(*machine);
      // A swipe counts only if the lesson is still on the step that installed this handler and the
      // direction is one that step accepts; otherwise it does not reach the board from here.
      if (!self || self->step() != step || !newbieLesson::acceptsSwipe(step, direction)) return;
      // Detection goes off first so that one gesture advances one step. The step is changed before
      // the swipe is played, and this order decides which table functions the move meets.
      self->enableSwipe(false);
      if (auto next = newbieLesson::next(step)) self->machine().changeToState(std::make_shared<LessonState>(*next));
      self->onSwipe(direction, speed);
    });
  }

  Step step_;
};

engine::Color4B kTipColor{0x68, 0x40, 0x2a, 255};

}  // namespace

// The host is a plain pointer that is not owned, so it must outlive its use here. With null,
// binding only logs an error.
pluginGameNewbieControl::pluginGameNewbieControl(NewbieHost* host) : host_(host) {
  defineMethod("onReplay", this, &pluginGameNewbieControl::onReplay);
}

pluginGameNewbieControl::~pluginGameNewbieControl() = default;

std::vector<std::string> pluginGameNewbieControl::_exportedMethods() {
  if (!host_) return {};
  // Read at binding, before the lesson is decided on: the lesson runs unless
  // the stored switch is a true.
  const auto v = GlobalSwitch::get(newbieLesson::kTriggeredKey);
  // A stored true leaves onReplay unexported. The type is tested first so that get<bool> does not
  // meet a value of another kind.
  if (v.is_boolean() && v.get<bool>()) return {};
  return {"onReplay"};
}

void pluginGameNewbieControl::onBind_() {
  if (!host_) {
    qv::log::error("pluginGameNewbieControl - bound without its scene");
    return;
  }
  // Made before the switch is read, because onReplay can also start the lesson and its steps need
  // the swap object.
  swap_ = std::make_unique<RuleTableSwap>(host_->newbieGameconf());
  const auto v = GlobalSwitch::get(newbieLesson::kTriggeredKey);
  if (v.is_boolean() && v.get<bool>()) return;
  // playVoice looks this component up on the target; one that is already there is kept.
  if (target && !target->checkComponent(pluginAudio::kName)) target->addComponent(pluginAudio::kName);
  host_->clearGameData();
  startLesson();
}

void pluginGameNewbieControl::onUnbind_() {
  // The scene leaves (or the plug-in goes): every table function back.
  if (running_ || step_) machine_.finish();
  // Comes after the machine has finished, so the running step undoes its own swap first and this
  // call puts back whatever is left.
  if (swap_) swap_->restoreAll();
  removeNodes();
  // The tip cycle runs on the scene's node, not on the plug-in, so it has to be stopped there by
  // its tag.
  if (host_) host_->newbieNode().stopActionByTag(kCycleActionTag);
  running_ = false;
  step_.reset();
}

void pluginGameNewbieControl::startLesson() {
  // A restart mid-step first ends that step, putting back what it replaced.
  if (step_) machine_.finish();
  // Storing false keeps the lesson due: onBind_ starts it again on a later binding until a true is
  // stored.
  GlobalSwitch::set(newbieLesson::kTriggeredKey, false);
  running_ = true;
  // Must be set before run, since the states find the plug-in only through this environment.
  machine_.setEnv(this);
  auto first = std::make_shared<LessonState>(Step::State1);
  machine_.setInitialState(first);
  machine_.run();
}

void pluginGameNewbieControl::onReplay() {
  if (!host_) return;
  // The lesson goes back to its first step before the host replays, so the opening board is
  // swapped in ahead of that replay.
  startLesson();
  host_->newbieOwnReplay();
}

void pluginGameNewbieControl::finishLesson() {
  machine_.finish();
  running_ = false;
  if (!host_) return;
  // The actions below belong to the scene's node and can outlast the plug-in; the weak pointer
  // expires with alive_ and turns them into no-ops.
  std::weak_ptr<bool> alive = alive_;
  auto show = [this, alive](const char* text) {
    return engine::CallFunc::create([this, alive, text] {
      if (!alive.expired()) showTip(text, true);
    });
  };
  auto hide = engine::CallFunc::create([this, alive] {
    if (!alive.expired()) hideTip(true);
  });
  // A second object, so that each place in the sequence has an action of its own.
  auto hide2 = engine::CallFunc::create([this, alive] {
    if (!alive.expired()) hideTip(true);
  });
  // One round takes 12 seconds: the first tip comes at 3 and goes at 6, the second comes at 9 and
  // goes at 12, and then it starts over.
  auto cycle = engine::RepeatForever::create(engine::Sequence::create(
      {engine::DelayTime::create(3), show(newbieLesson::kCycleTip1), engine::DelayTime::create(3), hide,
       engine::DelayTime::create(3), show(newbieLesson::kCycleTip2), engine::DelayTime::create(3), hide2}));
  cycle->setTag(kCycleActionTag);
  host_->newbieNode().runAction(cycle);
  umeng::finishGuide("inside_xinxiu");
}

// --- layers -------------------------------------------------------------------------

void pluginGameNewbieControl::enableTouchEvents(bool on, std::function<void()> action) {
  // The old layer goes first, so at most one touch layer is current whichever kind is asked for.
  removeTouchBlocker();
  if (!host_) return;
  engine::Node& scene = host_->newbieNode();
  if (on) {
    auto layer = engine::Node::create();
    layer->setName(kTouchLayerName);
    layer->setContentSize(engine::Director::getInstance()->getWinSize());
    auto listener = engine::EventListenerTouchOneByOne::create();
    // The layer only notices the touch; without swallowing, the board beneath receives it too.
    listener->setSwallowTouches(false);
    std::weak_ptr<bool> alive = alive_;
    listener->onTouchBegan = [action, alive](engine::Touch*, engine::Event*) {
      if (action && !alive.expired()) {
        // The step change runs after the touch has reached the board.
        scheduler::performWithDelayGlobal(
            [action, alive] {
              // Tested a second time because the plug-in may go away between the touch and this
              // delayed call.
              if (!alive.expired()) action();
            },
            0);
      }
      return true;
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer.get());
    scene.addChild(layer, 1);
    touchLayer_ = layer;
  } else {
    // The blocking kind is a full-screen button in front of the board. Its callback stays empty
    // when no action is given.
    qv::ui::ButtonCallback cb;
    if (action) cb = [action](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) { action(); };
    auto blocker = qv::ui::newFSButton(cb);
    blocker->setName(kTouchLayerName);
    scene.addChild(blocker, 1);
    touchLayer_ = blocker;
  }
}

void pluginGameNewbieControl::removeTouchBlocker() {
  if (auto layer = touchLayer_.lock()) layer->removeFromParent();
  touchLayer_.reset();
}

void pluginGameNewbieControl::enableSwipe(bool on,
                                          std::function<void(const std::string&, std::optional<double>)> handler) {
  if (auto old = detector_.lock()) {
    old->setGestureEnabled(false);
    old->removeFromParent();
    // This can be called from inside the detector's own swipe event, as the lesson steps do.
    // Holding the old detector here keeps it, and the handler being run, alive until that event
    // has returned.
    retired_.push_back(old);
  }
  detector_.reset();
  if (!on || !host_) return;
  // Bounds the held detectors when a new one is made: with five in the list the oldest is dropped
  // and four stay.
  if (retired_.size() > 4) retired_.erase(retired_.begin());
  auto ges = qvGestures::create(engine::Director::getInstance()->getVisibleSize());
  ges->setName(kDetectorName);
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  ges->setAnchorPoint(kvq::AP_BL);
  // Bottom-left anchor, visible origin and visible size together make the detector cover the
  // visible area.
  ges->setPosition(visible.origin);
  if (auto* ev = ges->component<components::Event>()) {
    ev->addEventListener(qvGestures::EvtOnSwipe, [handler](const qv::QvEvent& e) {
      const auto& j = e.json();
      // Events without a text direction are ignored, while speed is optional and stays empty
      // unless it is a number.
      if (!handler || !j.is_object() || !j.contains("direction") || !j["direction"].is_string()) return;
      std::optional<double> speed;
      if (j.contains("speed") && j["speed"].is_number()) speed = j["speed"].get<double>();
      handler(j["direction"].get<std::string>(), speed);
    });
  }
  host_->newbieNode().addChild(ges, 2);
  detector_ = ges;
}

void pluginGameNewbieControl::showHand(const std::string& direction) {
  hideHand();
  if (!host_) return;
  const engine::Size v = engine::Director::getInstance()->getVisibleSize();
  const engine::Size w = engine::Director::getInstance()->getWinSize();
  const bool right = direction != "left";
  // With both sizes 640 by 960, a hand pointing right glides from x 192 to x 448 at height 384;
  // "left" mirrors it. Any direction other than "left" counts as right.
  const engine::Vec2 from{w.width * (right ? 0.3f : 0.7f), w.height * 0.4f};
  const engine::Vec2 to{v.width * (right ? 0.7f : 0.3f), w.height * 0.4f};
  auto hand = qv::ui::newSprite("shou");
  hand->setName(kHandName);
  hand->setAnchorPoint(kvq::AP_BL);
  hand->setPosition(from);
  host_->newbieNode().addChild(hand, 3);
  // The hand owns the action that holds this callback, so a strong pointer would make the hand
  // keep itself alive.
  std::weak_ptr<engine::Node> wh = hand;
  hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::MoveTo::create(1.f, to), engine::FadeOut::create(0.5f), engine::CallFunc::create([wh, from] {
         if (auto h = wh.lock()) {
           // The hand has faded out by now; without the reset of place and opacity, later rounds
           // would be invisible.
           h->setPosition(from);
           h->setOpacity(255);
         }
       })})));
  hand_ = hand;
}

void pluginGameNewbieControl::hideHand() {
  if (auto h = hand_.lock()) h->removeFromParent();
  hand_.reset();
}

void pluginGameNewbieControl::showTip(const std::string& text, bool animated, float seconds) {
  if (!host_) return;
  // The former tip is set aside before the new one takes its place in tip_, so the two can overlap
  // while one fades.
  auto old = tip_.lock();
  tip_.reset();
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = 35;
  p.color = kTipColor;
  auto label = qv::ui::newTTFLabel(p);
  label->setName(kTipName);
  const engine::Size w = engine::Director::getInstance()->getWinSize();
  label->setAnchorPoint(kvq::AP_TC);
  label->setPosition({w.width / 2, w.height * 0.1f});
  host_->newbieNode().addChild(label, 3);
  tip_ = label;
  if (!animated) {
    if (old) old->removeFromParent();
    return;
  }
  label->setOpacity(0);
  std::weak_ptr<engine::Node> wold = old;
  if (old) {
    // Stops a fade-in or bounce still under way, which would work against the fade-out.
    old->stopAllActions();
    old->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::RemoveSelf::create()}));
  }
  // The new tip waits until the old one has faded. With seconds at 1 it waits 1, fades in for 1
  // and bounces for 0.6, which makes 2.6 seconds, or 1.6 with no old tip.
  label->runAction(
      engine::Sequence::create({engine::DelayTime::create(old ? seconds : 0.f), engine::FadeIn::create(seconds),
                                engine::ScaleTo::create(0.3f, 1.1f), engine::ScaleTo::create(0.3f, 1.f)}));
}

void pluginGameNewbieControl::hideTip(bool animated, float seconds, std::function<void()> then) {
  auto tip = tip_.lock();
  // Forgotten at once, even if the fade is still to run, so a showTip during the fade does not
  // take this label for the current one.
  tip_.reset();
  if (!tip) {
    // The follow-up runs even with no tip to hide, so callers can rely on it in each case.
    if (then) then();
    return;
  }
  if (!animated) {
    tip->removeFromParent();
    if (then) then();
    return;
  }
  tip->stopAllActions();
  tip->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::CallFunc::create([then] {
                                             if (then) then();
                                           }),
                                           engine::RemoveSelf::create()}));
}

void pluginGameNewbieControl::onSwipe(const std::string& direction, std::optional<double> speed) {
  if (host_) host_->newbieSwipe(direction, speed);
}

void pluginGameNewbieControl::playVoice(const char* voice) {
  if (!target) return;
  auto* audio = target->component<pluginAudio>();
  if (!audio) return;
  // Silences the previous step's voice so that two do not play over each other.
  audio->stopAllEffects();
  audio->playEffect(voice);
}

void pluginGameNewbieControl::removeNodes() {
  // Teardown takes the nodes off directly, without fades, so no hiding animation is left to run on
  // the scene.
  removeTouchBlocker();
  if (auto d = detector_.lock()) d->removeFromParent();
  detector_.reset();
  hideHand();
  if (auto t = tip_.lock()) t->removeFromParent();
  tip_.reset();
}
