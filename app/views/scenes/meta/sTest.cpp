/*
 * Shows a play button that enters the main screen after a delay, and holds exercises that nothing
 * in the scene's own flow calls. Each tap schedules a global timer and stores its handle in
 * plays_, which onExit uses to cancel what is still pending. The shape samples mostly go through
 * newSample, which places an empty draw node for the caller to draw on.
 */
#include "app/views/scenes/meta/sTest.h"

#include <any>
#include <string>

#include "app/AppBase.h"
#include "app/components/behavior/Queue.h"
#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/QVDraggable.h"
#include "app/views/kit/qvui.h"
#include "engine/Platform.h"
#include "engine/draw/DrawNode.h"
#include "engine/native/AppActivity.h"
#include "engine/native/JavaBridge.h"

QV_REGISTER_VIEW(sTest)

namespace {

constexpr engine::Color4B kWhite{255, 255, 255, 255};
const std::vector<engine::Vec2> kSplinePoints{{0, 0}, {20, 50}, {100, 50}, {100, 100}, {50, 100}};

// Throws on failure, so an exercise stops at its first broken expectation.
void check(bool ok, const char* what) {
  if (!ok) throw qv::AssertionError(std::string("sTest - ") + what);
}

// Knows exactly int and std::string. Another type, a const char* included, comes out as "?", which
// is why the queue exercise pushes a std::string.
std::string describe(const std::any& v) {
  if (const auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
  if (const auto* s = std::any_cast<std::string>(&v)) return *s;
  return "?";
}

}  // namespace

void sTest::onEnterTransitionDidFinish() { setupUi(); }

void sTest::onExit() {
  // Global timers don't end with the node, so without this a pending play would switch scenes
  // after this one has been left.
  for (scheduler::Handle h : plays_) scheduler::unscheduleGlobal(h);
  plays_.clear();
  QVView::onExit();
}

void sTest::setupUi() {
  removeAndroidLaunchImage();
  // The button's callback holds the scene weakly: a strong pointer would form a cycle, scene to
  // button to callback to scene, and keep it alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams p;
  p.normal = "play";
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<sTest>(weak.lock())) self->onPlay();
  };
  auto play = qv::ui::newButton(p);
  play->setName("play");
  play->setScale(kPlayScale);
  qv::ui::addToCenter(play, this);
}

void sTest::removeAndroidLaunchImage() {
  if (!engine::platform::isAndroid()) return;
  namespace native = engine::native;
  // "()V" is the JNI signature of a method without arguments that returns nothing. A failed call
  // is only logged and the button is still built.
  if (!native::JavaBridge::callStaticMethod(std::string(native::appactivity::kClassPath), "removeLaunchImage", {},
                                            "()V"))
    qv::log::debug("sTest - removeLaunchImage not answered");
}

void sTest::onPlay() {
  AppBase* app = getApp();
  if (!app) {
    qv::log::error("sTest - no application to enter the main screen with");
    return;
  }
  // Each tap adds its own timer, so two quick taps schedule two entries. The callback captures the
  // application and not the scene, so it doesn't touch this object when it fires.
  plays_.push_back(scheduler::performWithDelayGlobal([app] { app->enterSceneWithOptions("sMainEasy"); }, kPlayDelay));
}

void sTest::testQueueComponent() {
  qv::log::debug("sTest - queue exercise on", getName());
  auto* queue = static_cast<components::Queue*>(addComponent(components::Queue::kName));
  check(queue != nullptr, "no queue component");
  queue->push(1);
  queue->push(std::string("b"));
  queue->push(4);
  check(queue->size() == 3, "the queue should hold 3");
  // The popped values are only logged; the checks cover the size, 3 before the loop and 0 after
  // it.
  for (int i = 0; i < 3; ++i) qv::log::debug("sTest - popped", describe(queue->pop()));
  check(queue->size() == 0, "the queue should be empty");
}

void sTest::_displayForumIcon() {
  auto icon = qv::ui::newSprite("shequ_tubiao");
  icon->setName("shequ_tubiao");
  qv::ui::addToCenter(icon, this);
  QVDraggable::extends(icon.get());
}

// The scene owns the node, and the returned pointer is for drawing on it straight away. Shape
// coordinates are the node's own, and repeated samples land on the same spot.
engine::DrawNode* sTest::newSample(float lineWidth) {
  auto node = engine::DrawNode::create(lineWidth);
  node->setName("sample");
  qv::ui::addToRelAp(node, this, kvq::AP_BL, engine::Vec2{0.2f, 0.5f});
  return node.get();
}

void sTest::_drawCardinalSpline() { newSample(2)->drawCardinalSpline(kSplinePoints, 0.5f, 50, kWhite); }
void sTest::_drawCatmullRom() { newSample(2)->drawCatmullRom(kSplinePoints, 1000, kWhite); }
void sTest::_drawCubicBeizer() { newSample(2)->drawCubicBezier({0, 0}, {10, 100}, {20, -200}, {200, 0}, 1000, kWhite); }
void sTest::_drawQuadBeizer() { newSample(2)->drawQuadBezier({0, 0}, {10, 100}, {200, 0}, 1000, kWhite); }
void sTest::_drawSolidRect() { newSample(2)->drawSolidRect({10, 10}, {50, 130}, kWhite); }
void sTest::_drawPoly() { newSample(2)->drawSolidPoly({{0, 0}, {100, 0}, {100, 150}, {0, 150}}, kWhite); }
void sTest::_drawRect() { newSample(2)->drawPoly({{0, 0}, {0, 100}, {150, 100}, {150, 0}}, true, kWhite); }
void sTest::_drawPoint() { newSample(2)->drawPoint({0, 0}, 10, kWhite); }
void sTest::_drawPoints() { newSample(2)->drawPoints({{0, 0}, {10, 10}, {20, 20}}, 2, kWhite); }
void sTest::_drawLine() { newSample(4)->drawLine({0, 0}, {0, 100}, kWhite); }

// Drawn first, attached afterwards.
void sTest::_drawRoundedRectangle() {
  auto node = engine::DrawNode::create(2);
  node->setName("sample");
  // The body spans x 15 to 485. The two segments of radius 15 run from y 15 to 85 and round off
  // the ends, so the whole shape measures 500 by 100.
  node->drawSolidPoly({{15, 0}, {485, 0}, {485, 100}, {15, 100}}, kWhite);
  node->drawSegment({15, 15}, {15, 85}, 15, kWhite);
  node->drawSegment({485, 15}, {485, 85}, 15, kWhite);
  qv::ui::addToRelAp(node, this, kvq::AP_BL, engine::Vec2{0.2f, 0.5f});
}
