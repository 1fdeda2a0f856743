#include "app/views/plugins/pluginMainSceneGuide.h"

#include "app/components/GameObject.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/screens/mMainSceneGuide.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RichText.h"

QV_REGISTER_COMPONENT(pluginMainSceneGuide)

namespace {

// The colour layer tells the plug-in when it leaves the scene, whichever way.
class GuideVeil : public engine::LayerColor {
 public:
  std::function<void()> onGone;
  void handleExit() override {
    engine::LayerColor::handleExit();
    if (auto fn = std::move(onGone)) fn();
  }
};

// The glow under the lifted button.
void addGlow(engine::Node* veil, engine::Vec2 at) {
  auto glow = qv::ui::newSprite("guangyun");
  glow->setName("guangyun");
  glow->setPosition(at);
  veil->addChild(glow, 1);
  glow->runAction(engine::RepeatForever::create(engine::Spawn::create(
      {engine::Sequence::create({engine::FadeTo::create(2.f, 102), engine::FadeTo::create(2.f, 153)}),
       engine::Sequence::create({engine::ScaleTo::create(2.f, 0.7f), engine::ScaleTo::create(2.f, 1.f)})})));
}

void addFireflies(engine::Node* veil, engine::Vec2 at) {
  if (auto particle = qv::ui::newParticle("YingHuoChong_1")) {
    particle->setName("fireflies");
    particle->setPosition(at);
    veil->addChild(particle, 3);
  }
}

// The tip in its box, 40 above the lifted button's top; where the box would
// reach into the top area (the shop button, the lanterns), 40 under the
// button's bottom instead.
void addTip(engine::Node* veil, const std::string& text, float top, float bottom) {
  constexpr float kTopArea = 350;  // the main screen's top area over the map
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_YUES;
  style.fontSize = 35;
  style.lineSpacing = 10;
  style.wrapWidth = visible.width * 0.75f;
  auto tip = engine::ui::RichText::create(std::string("<div fontcolor=#fffcde>") + text + "</div>", style);
  tip->setName("lblGuideTip");
  const engine::Size ts = tip->getContentSize();
  auto box = qv::ui::newLayerColor({ts.width + 60, ts.height + 80}, engine::Color4B{0, 0, 0, 102});
  box->setName("guideTipBox");
  qv::ui::addToCenter(tip, box.get());
  const float height = box->getContentSize().height;
  const float mapTop = engine::Director::getInstance()->getVisibleOrigin().y + visible.height - kTopArea;
  if (top + 40 + height > mapTop && bottom - 40 - height >= 0) {
    box->setAnchorPoint(kvq::AP_TC);
    box->setPosition({win.width / 2, bottom - 40});
  } else {
    box->setAnchorPoint(kvq::AP_BC);
    box->setPosition({win.width / 2, top + 40});
  }
  veil->addChild(box, 4);
}

}  // namespace

pluginMainSceneGuide::pluginMainSceneGuide() {
  defineMethod("tryBeginGuide", this, &pluginMainSceneGuide::tryBeginGuide);
  defineMethod("isBusyNewbieGuide", this, &pluginMainSceneGuide::isBusyNewbieGuide);
  defineMethod("finishCurrentGuide", this, &pluginMainSceneGuide::finishCurrentGuide);
}

pluginMainSceneGuide::~pluginMainSceneGuide() = default;

void pluginMainSceneGuide::onBind_() {
  if (target && !target->checkComponent(pluginAudio::kName)) target->addComponent(pluginAudio::kName);
}

void pluginMainSceneGuide::onUnbind_() {}

void pluginMainSceneGuide::markDone(const std::string& key) {
  if (key.empty()) return;
  GlobalSwitch::set(mMainSceneGuide::doneKey(key), true);
}

void pluginMainSceneGuide::tryBeginGuide() {
  if (isBusy_ || !target) return;
  auto guide = mMainSceneGuide::nextGuide();
  if (!guide) return;
  auto* host = dynamic_cast<engine::Node*>(target);
  if (!host) return;
  // The guide is taken: no second one until this one ends.
  isBusy_ = true;
  key_ = guide->key;
  if (key_ == "davuduzi") pluginUM::umOnFirstTimeEnterGame("OnMainSceneGuideDavuduzi");
  // The building's button, remembered where it stood so it can go back.
  engine::Node* button = nullptr;
  if (target->hasMember("getButtonForGuide")) button = target->call<engine::Node*>("getButtonForGuide", key_);
  if (!button || !button->getParent()) {
    qv::log::warn("pluginMainSceneGuide - no building for the guide", key_);
    isBusy_ = false;
    key_.clear();
    return;
  }
  buttonParent_ = button->getParent()->getPtr();
  buttonPos_ = button->getPosition();
  buttonAnchor_ = button->getAnchorPoint();
  const engine::Vec2 centre = qv::ui::worldPositionAt(button, kvq::AP_CC);
  engine::Node* veil = openVeil(host);
  const engine::Vec2 local = veil->convertToNodeSpace(centre);
  addGlow(veil, local);
  // The button lifted onto the veil, keeping its tap action.
  auto lifted = button->getPtr();
  button_ = lifted;
  lifted->removeFromParent(false);  // it keeps its pulse
  lifted->setAnchorPoint(kvq::AP_CC);
  lifted->setPosition(local);
  veil->addChild(lifted, 2);
  addFireflies(veil, local);
  const float half = lifted->getContentSize().height * lifted->getScaleY() / 2;
  addTip(veil, guide->tip, local.y + half, local.y - half);
  // The guide's voice, and its record with the analytics.
  if (auto* audio = target->component<pluginAudio>()) audio->playEffect(guide->voice);
  umeng::finishGuide(key_);
}

engine::Node* pluginMainSceneGuide::openVeil(engine::Node* host) {
  // The overlay: swallows every tap, no action; the veil on it.
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  auto overlay = qv::ui::newButtonForSize(win);
  overlay->setName(kOverlayName);
  overlay->setPressedActionEnabled(false);
  qv::ui::addToCenter(overlay, host);
  overlay->setLocalZOrder(1000);
  overlay_ = overlay;
  auto veil = std::make_shared<GuideVeil>();
  veil->setColor({0, 0, 0});
  veil->setOpacity(153);
  veil->setContentSize(win);
  veil->setName("mainGuideVeil");
  std::weak_ptr<bool> alive = alive_;
  const std::string key = key_;
  veil->onGone = [this, alive, key] {
    // Stored even when the plug-in has gone with the scene; not when the
    // settings store itself is gone (the program ends).
    if (GlobalSwitch::memKV()) GlobalSwitch::set(mMainSceneGuide::doneKey(key), true);
    if (alive.expired()) return;
    isBusy_ = false;
  };
  qv::ui::addTo(veil, overlay.get(), kvq::AP_BL);
  return veil.get();
}

void pluginMainSceneGuide::finishCurrentGuide() {
  if (!isBusy_) return;
  if (target)
    if (auto* audio = target->component<pluginAudio>()) audio->stopAllEffects();
  auto button = button_.lock();
  auto parent = buttonParent_.lock();
  if (button && parent) {
    button->removeFromParent(false);
    button->setAnchorPoint(buttonAnchor_);
    button->setPosition(buttonPos_);
    parent->addChild(button);
  }
  if (auto o = overlay_.lock()) o->removeFromParent();  // the veil's exit stores the guide as done
  markDone(key_);
  isBusy_ = false;
}
