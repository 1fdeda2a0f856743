/*
 * Drives one item button from tap to use. A count strategy supplies the number, daojuRules decides
 * what a tap means, and a permitted tap is announced through the event component; the use is then
 * ended by onCancel or _onRealUse. The remaining methods are tools for carrying out a use: a band
 * at the top, a tap catcher with sliding controls, tile effects and delayed calls. The nodes put
 * on the running scene are held by weak references, since the scene owns them.
 */
#include "app/views/controls/uiDaoju.h"

#include <algorithm>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/daojuRules.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/DaojuCountStrategy.h"
#include "app/views/plugins/pluginDaojuFixedNum.h"
#include "app/views/plugins/pluginDaojuUserBound.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {
// Each space becomes a line break, so "one two" is drawn on two lines.
std::string textWithBreaks(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '\n');
  return text;
}
}  // namespace

uiDaoju::uiDaoju(int itemid, std::optional<long long> fixedNum) : itemid_(itemid), fixedNum_(fixedNum) {}

uiDaoju::~uiDaoju() {
  // onExit cancels them too, but it does not run for a button that never entered a scene.
  cancelTimers();
  // Listeners registered at creation by a button that never entered a scene.
  for (const auto& [name, handle] : listeners_) uifunc::removeListener(handle);
  listeners_.clear();
}

// The order matters: the row, the event component and the strategy must be in place before
// setupUi, which reads the row and asks the strategy for the count.
void uiDaoju::afterCreate() {
  QVView::afterCreate();
  conf_ = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(itemid_));
  if (!conf_) qv::log::error("uiDaoju - no item row", itemid_);
  events_ = dynamic_cast<components::Event*>(addComponent(components::Event::kName));
  strategy_ = bindCountStrategy(*this, fixedNum_);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiDaoju>(weak.lock());
    const nlohmann::json& data = e.json();
    // The payload is checked step by step because reading a key or a number from JSON of another
    // type throws. An event for another item is ignored.
    if (!self || !data.is_object() || !data.contains("id") || !data["id"].is_number()) return;
    if (data["id"].get<long long>() == self->itemid_) self->onClick();
  });
  addListener(daojuEvents::kMakeDaojuUsable, [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiDaoju>(weak.lock());
    const nlohmann::json& data = e.json();
    if (!self || !data.is_object() || !data.contains("itemid") || !data["itemid"].is_number()) return;
    if (data["itemid"].get<long long>() != self->itemid_) return;
    // An event without the "usable" key counts as false.
    self->setUsable(data.value("usable", false));
  });
  setupUi();
}

void uiDaoju::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  if (strategy_) strategy_->onDaojuEnterTransitionDidFinish();
}

void uiDaoju::onExit() {
  // The strategy hears of the exit while the view's own exit work is still to come. The timers are
  // cancelled here so that no delayed step runs for a button that has left the scene.
  if (strategy_) strategy_->onDaojuExit();
  cancelTimers();
  QVView::onExit();
}

// A fixed number selects the strategy that starts from that number; without one the user-bound
// strategy is taken. A fixed number of 0 still counts as given, since only the presence of the
// optional is tested. The host holds the component and the caller gets a plain pointer, or null
// when the component could not be added as the expected type.
DaojuCountStrategy* uiDaoju::bindCountStrategy(GameObject& host, std::optional<long long> fixedNum) {
  if (fixedNum) {
    auto* fixed = dynamic_cast<pluginDaojuFixedNum*>(host.addComponent(pluginDaojuFixedNum::kName));
    if (fixed) fixed->_init(*fixedNum);
    return fixed;
  }
  return dynamic_cast<pluginDaojuUserBound*>(host.addComponent(pluginDaojuUserBound::kName));
}

long long uiDaoju::count() const { return strategy_ ? strategy_->getNum() : 0; }

// Uses nothing of the button itself, only its arguments, so the same face can be built on another
// host. The host is emptied and takes the size of the new button, and the badge or plus is centred
// on its top right corner. The returned pointer is valid while the host keeps the button as a
// child, which ends at the next call for that host.
QVButton* uiDaoju::buildFace(engine::Node& host, const DaojuiosConf* conf, long long n, std::function<void()> onTap) {
  host.removeAllChildren();
  const std::string key = conf ? conf->shortename() : "";
  qv::ui::ButtonParams params;
  // With the short name "abc" the images are daoju/abc_1 and, while pressed, daoju/abc_2.
  params.normal = "daoju/" + key + "_1";
  params.pressed = "daoju/" + key + "_2";
  params.cb = [onTap](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (onTap) onTap();
  };
  auto button = qv::ui::newButton(params);
  button->setTag(kTagButton);
  host.setContentSize(button->getContentSize());
  qv::ui::addToCenter(button, &host);
  // The rules decide whether a number is shown: an empty text means the plus sign instead.
  const std::string text = daojuRules::badgeText(n);
  if (!text.empty()) {
    auto badge = qv::ui::newSprite("levelui/shuzidise");
    badge->setName("badge");
    qv::ui::LabelParams p;
    p.text = text;
    p.font = kvq::FONT_LANTY;
    p.size = 21;
    p.color = qv::color::c4b(0xfffcde);
    auto label = qv::ui::newTTFLabel(p);
    label->setName("lblnum");
    qv::ui::addToCenter(label, badge.get());
    qv::ui::addToRelAp(badge, &host, kvq::AP_CC, kvq::AP_TR);
  } else {
    auto plus = qv::ui::newSprite("levelui/jiahao");
    plus->setName("plus");
    qv::ui::addToRelAp(plus, &host, kvq::AP_CC, kvq::AP_TR);
  }
  return button.get();
}

// Can be called again at any time, as buildFace clears the old face first. The strategy is told
// afterwards because anything it had added as a child of the button was removed with that face.
void uiDaoju::setupUi() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  buildFace(*this, conf_.get(), count(), [weak] {
    if (auto self = std::dynamic_pointer_cast<uiDaoju>(weak.lock())) self->onClick();
  });
  if (strategy_) strategy_->onUiSetup();
}

// The count and the usable flag are read at the tap, so a change since the last drawing is
// respected. A tap during a use is dropped without a message, while the other two outcomes are
// still handled.
void uiDaoju::onClick() {
  switch (daojuRules::decideTap(count(), usable_)) {
    case daojuRules::Tap::Use:
      if (!inUse_) _onUse();
      break;
    case daojuRules::Tap::NotUsable: TOAST(daojuRules::kNotUsableTip); break;
    case daojuRules::Tap::RunOut:
      if (strategy_) strategy_->onDaojuRunout();
      break;
  }
}

void uiDaoju::_onUse() {
  // Set before the events go out, so a listener that triggers another tap does not start a second
  // use.
  inUse_ = true;
  if (!events_) return;
  // The attempt is announced before the click, and both carry the item id as their payload.
  events_->dispatchEvent(daojuEvents::kAttemptToUseDaoju, itemid_);
  events_->dispatchEvent(daojuEvents::kOnDaojuClicked, itemid_);
}

void uiDaoju::onCancel() {
  // Cleared before the event, so a listener may start a new use from inside its handler.
  inUse_ = false;
  if (events_) events_->dispatchEvent(daojuEvents::kOnDaojuCancelled, itemid_);
}

// Completes a use. The strategy is told first, so the listeners of the used event and the redrawn
// face see the count as it stands after the strategy's work. The strong reference keeps the button
// alive to the end, even if a listener removes it from its parent.
void uiDaoju::_onRealUse() {
  auto keep = getPtr();
  if (strategy_) strategy_->onDaojuReallyUsed();
  umeng::use(std::to_string(itemid_), 1, conf_ ? conf_->price() : 0);
  if (events_) events_->dispatchEvent(daojuEvents::kOnDaojuUsed, itemid_);
  setupUi();
}

// --- the top band ---------------------------------------------------------------

void uiDaoju::_showTopMask() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  // One band at a time: a second call while a band is up changes nothing.
  if (!scene || topMask()) return;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  auto band = qv::ui::newLayerColor({visible.width, 370}, engine::Color4B{0, 0, 0, 150});
  band->setName("topMask");
  // A layer ignores its anchor point for positioning by default; this makes the anchor given below
  // count.
  band->setIgnoreAnchorPointForPosition(false);
  const float sceneTop = scene->getContentSize().height;
  // The band starts with its lower edge on the scene's top edge, out of sight, and slides down.
  // With a visible height of 1280 and an origin of 0 it stops at 910 and covers 910 to 1280.
  qv::ui::addTo(band, scene, kvq::AP_BL, {origin.x, sceneTop});
  band->runAction(engine::MoveTo::create(0.2f, {origin.x, origin.y + visible.height - 370}));
  topMask_ = band;

  std::string icon = conf_ ? conf_->icon() : "";
  // The row's icon comes first, then the image named after its short name. Without a row the item
  // id is used, as in daoju/7.
  if (icon.empty()) icon = "daoju/" + (conf_ ? conf_->shortename() : std::to_string(itemid_));
  auto glow = qv::ui::newSprite("levelui/daoju_guangyun");
  qv::ui::addToRelAp(glow, band.get(), kvq::AP_CC, engine::Vec2{0.23f, 0.6f});
  auto image = qv::ui::newSprite(icon);
  image->setScale(1.2f);
  image->setName("icon");
  qv::ui::addToRelAp(image, band.get(), kvq::AP_CC, engine::Vec2{0.23f, 0.6f});

  qv::ui::LabelParams name;
  name.text = conf_ ? conf_->name() : "";
  name.font = kvq::FONT_YUES;
  name.size = 50;
  name.color = qv::color::c4b(0xfffcde);
  auto lblName = qv::ui::newTTFLabel(name);
  lblName->setName("lblName");
  // Copied from the name label, so the colour is shared; the text, font, size and alignment are
  // set anew.
  qv::ui::LabelParams desc = name;
  desc.text = textWithBreaks(conf_ ? conf_->desc() : "");
  desc.font = kvq::FONT_LANTY;
  desc.size = 30;
  desc.align = engine::TextHAlignment::Center;
  auto lblDesc = qv::ui::newTTFLabel(desc);
  lblDesc->setName("lblDesc");
  auto column = QVLayout::createWithItems({lblDesc, lblName}, QVLayout::HorCen, 50);
  qv::ui::addToRelAp(column, band.get(), kvq::AP_CC, engine::Vec2{0.65f, 0.6f});

  // Takes over the description's font, size, colour and alignment; only the text differs.
  qv::ui::LabelParams ins = desc;
  ins.text = conf_ ? conf_->instruction() : "";
  auto lblIns = qv::ui::newTTFLabel(ins);
  lblIns->setName("lblInstruction");
  qv::ui::addToRelAp(lblIns, band.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.05f});
  // Fades out and in and then stays visible for a second, a cycle of 3 s.
  lblIns->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::FadeOut::create(1.f), engine::FadeIn::create(1.f), engine::DelayTime::create(1.f)})));
}

void uiDaoju::_hideTopMask() {
  auto band = topMask_.lock();
  // Forgotten at once, although the band stays in the scene for another 0.2 s, so a second call
  // finds nothing to hide.
  topMask_.reset();
  if (!band || !band->getParent()) return;
  const float sceneTop = band->getParent()->getContentSize().height;
  // A slide-in still running would pull against the slide-out, so it is stopped first.
  band->stopAllActions();
  band->runAction(engine::Sequence::create(
      {engine::MoveTo::create(0.2f, {band->getPosition().x, sceneTop}), engine::RemoveSelf::create()}));
}

// --- the tap catcher and its controls ----------------------------------------------

void uiDaoju::_showCatcher(std::function<void(engine::Vec2)> onTap) {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto catcher = qv::ui::newFSButton([onTap](engine::ui::Widget* sender, auto, const std::any&) {
    // Hands over the point where the touch began, not where it was released.
    if (onTap && sender) onTap(sender->getTouchBeganPosition());
  });
  catcher->setName("daojuCatcher");
  qv::ui::addTo(catcher, scene, kvq::AP_BL, {0, 0});
  // Kept for _showControls and _hideControls, which do nothing without a catcher, so this call has
  // to come before them.
  catcher_ = catcher;
}

void uiDaoju::_showControls(const engine::Node::Ptr& controls) {
  auto catcher = catcher_.lock();
  if (!catcher) return;
  controls->setTag(kTagControls);
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  // The content size does not include the node's own scale: controls 100 high at scale 0.8 take up
  // 80.
  const float h = controls->getContentSize().height * controls->getScaleY();
  const float x = catcher->getContentSize().width / 2;
  // Anchored at the bottom centre and placed at -h, the controls start just below the lower edge
  // and rise to 30 above the visible origin.
  qv::ui::addTo(controls, catcher.get(), kvq::AP_BC, {x, -h});
  controls->runAction(engine::MoveTo::create(0.2f, {x, origin.y + 30}));
}

void uiDaoju::_hideControls() {
  auto catcher = catcher_.lock();
  // The reference is dropped at once, while the catcher itself stays in the scene until its
  // controls have slid out.
  catcher_.reset();
  if (!catcher) return;
  engine::Node* controls = catcher->getChildByTag(kTagControls);
  // With no controls to slide out, the catcher can go straight away.
  if (!controls) {
    catcher->removeFromParent();
    return;
  }
  const float h = controls->getContentSize().height * controls->getScaleY();
  controls->stopAllActions();
  controls->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {controls->getPosition().x, -h}),
                                                engine::CallFunc::create([catcher] { catcher->removeFromParent(); })}));
}

// --- tiles ------------------------------------------------------------------------

void uiDaoju::_wobbleTiles() {
  if (!delegate_) return;
  // Both parts last 0.18 s and add up to nothing: 5 - 5 in x, and 5 - 10 + 5 degrees. Each round
  // therefore ends where it began and a tile does not drift, however long the loop runs.
  delegate_->traverse([](int, int, engine::Sprite* sprite) {
    if (!sprite) return;
    auto move =
        engine::Sequence::create({engine::MoveBy::create(0.09f, {5, 0}), engine::MoveBy::create(0.09f, {-5, 0})});
    auto turn = engine::Sequence::create(
        {engine::RotateBy::create(0.06f, 5), engine::RotateBy::create(0.06f, -10), engine::RotateBy::create(0.06f, 5)});
    sprite->runAction(engine::RepeatForever::create(engine::Spawn::create({move, turn})));
  });
}

void uiDaoju::_resetTiles() {
  if (!delegate_) return;
  DaojuDelegate* scene = delegate_;
  // Passes on each position the traversal visits, including those without a sprite, which the
  // wobble skips.
  scene->traverse([scene](int x, int y, engine::Sprite*) { scene->resetTileAt(x, y); });
}

// Runs fn after the delay unless the button is gone by then. The handle is recorded so that
// cancelTimers can stop a call still waiting; handles of calls already made stay in the list until
// then.
void uiDaoju::_later(std::function<void()> fn, float seconds) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const int handle = SCHEDULE_DELAY(
      [weak, fn = std::move(fn)] {
        if (weak.lock()) fn();
      },
      seconds);
  timers_.push_back(handle);
}

void uiDaoju::cancelTimers() {
  for (int handle : timers_) scheduler::unscheduleGlobal(handle);
  // Emptying the list makes a second call harmless, as when the destructor follows onExit.
  timers_.clear();
}
