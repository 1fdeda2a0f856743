/*
 * Provides what full scenes share: back-key handling, page-view reports, the paper background,
 * touch rings, stored scroll positions and layout timelines. The key listener lives from onEnter
 * to onExit, while the page view and the background begin once the enter transition has finished.
 * The page-view calls go through one static reporter shared by the scenes, and a half that is not
 * set is skipped.
 */
#include "app/views/scenes/BaseScene.h"

#include "app/db/GlobalSwitch.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/native/AppActivity.h"
#include "engine/native/JavaBridge.h"
#include "engine/particles/ParticleSystem.h"

namespace {
BaseScene::PageViewReporter& reporter() {
  // A local static is built on first use, so a reporter can be installed even while other static
  // objects are being set up.
  static BaseScene::PageViewReporter r;
  return r;
}
std::int64_t nowSeconds() { return engine::clock::wallMillis() / 1000; }
// The phone's back key on Android; on the desktop, Escape stands for it.
bool watchesBackKey() {
  return engine::platform::isAndroid() || engine::platform::current() == engine::platform::Kind::Other;
}
}  // namespace

void BaseScene::setPageViewReporter(PageViewReporter r) { reporter() = std::move(r); }
bool BaseScene::hasPageViewReporter() { return reporter().begin && reporter().end; }

BaseScene::BaseScene(AppBase* app, std::optional<std::string> name) : QVView(app, std::move(name)) {}

void BaseScene::onEnter() {
  QVView::onEnter();
  if (!watchesBackKey()) return;
  // Entering the scene forgets an earlier press, so the next release shows the hint first.
  backTime_ = 0;
  keypadListener = engine::EventListenerKeyboard::create();
  keypadListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { onKeyEvent(key, e); };
  engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(keypadListener, 1);
}

void BaseScene::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  if (reporter().begin) reporter().begin(hostClassName());
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The transition hook can run again when a scene is re-entered; removing the old sheet keeps
  // backgrounds from piling up.
  if (bg_) bg_->removeFromParent();
  bg_ = qv::ui::newSpriteFill("pattern_sajinxuanzhi_bai", visible.width, visible.height);
  qv::ui::addToCenter(bg_, this);
}

void BaseScene::onExit() {
  if (reporter().end) reporter().end(hostClassName());
  // The listener's callback holds a plain pointer to this scene and was added with a fixed
  // priority, so it must be removed by hand here. It is null where the back key is not watched.
  if (keypadListener) {
    engine::Director::getInstance()->getEventDispatcher().removeEventListener(keypadListener);
    keypadListener.reset();
  }
  QVView::onExit();
}

void BaseScene::onKeyEvent(engine::KeyCode key, engine::Event*) {
  const std::int64_t now = nowSeconds();
  qv::log::info("onBackPressed", now, backTime_);
  if (key != engine::KeyCode::Back) return;
  namespace native = engine::native;
  const std::string cls(native::appactivity::kClassPath);
  // A release at second 100 shows the hint; one at 102 ends the app, and one at 103 shows the hint
  // again. As the seconds are cut to whole numbers, the real gap can come close to 3 s.
  if (now - backTime_ <= 2) {
    if (watchesBackKey()) native::JavaBridge::callStaticMethod(cls, "terminateProcess", {}, "()V");
    return;
  }
  backTime_ = now;
  // The last argument is the JNI signature: one Java string in, nothing returned.
  native::JavaBridge::callStaticMethod(cls, "makeToast", {std::string(kExitHint)}, "(Ljava/lang/String;)V");
}

void BaseScene::enableTouchEffect() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  auto layer = qv::ui::newLayer(visible);
  layer->setGlobalZOrder(1001);
  qv::ui::addToCenter(layer, this);
  auto listener = engine::EventListenerTouchOneByOne::create();
  // Not swallowing, together with returning false below, leaves the touch to the buttons and
  // boards of the scene.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    if (auto ring = qv::ui::newParticle("TouchRing")) {
      ring->setAnchorPoint({0.5f, 0.5f});
      // The touch arrives in world coordinates and the ring becomes a child of the scene, so the
      // point is converted to the scene's space.
      ring->setPosition(convertToNodeSpace(touch->getLocation()));
      addChild(ring);
    }
    return false;
  };
  engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer.get());
}

void BaseScene::_saveScrollViewPosition(engine::ui::ScrollView* sv, const std::string& key) {
  if (!sv || key.empty()) return;
  const engine::Vec2 p = sv->getInnerContainerPosition();
  GlobalSwitch::setMem(key, nlohmann::json{{"x", p.x}, {"y", p.y}});
}

void BaseScene::_loadScrollViewPosition(engine::ui::ScrollView* sv, const std::string& key) {
  if (!sv || key.empty()) return;
  const auto v = GlobalSwitch::getMem(key);
  // With nothing stored, or a value of another shape, the view keeps its present position.
  if (!v.is_object() || !v.contains("x") || !v.contains("y")) return;
  sv->setInnerContainerPosition({v["x"].get<float>(), v["y"].get<float>()});
}

void BaseScene::_runTimelineIfAny(const std::string& file) {
  auto timeline = qv::ui::newTimeline(file);
  if (!timeline) return;
  runAction(timeline);
  // The second argument turns looping off, so the timeline plays once.
  timeline->gotoFrameAndPlay(0, false);
}
