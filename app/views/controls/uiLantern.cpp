/*
 * Builds a lantern as one button whose children are the caption and, at times, a marker.
 * afterCreate makes the button and routes its tap to the subclass's onTap; addMarker and
 * removeMarker work on that button, so they have an effect only once afterCreate has run. The
 * marker is found by its name, not through a stored pointer.
 */
#include "app/views/controls/uiLantern.h"

#include "app/configs/kvq.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"

std::string uiLantern::lanternImage() {
  return mPlayerSettings::getMainSceneWhich() == "sMainEasy" ? "levelui/denglong" : "levelui/denglong1";
}

void uiLantern::afterCreate() {
  QVView::afterCreate();
  // The view owns the button and the button its callback, so a strong pointer here would form a
  // cycle.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams p;
  p.normal = lanternImage();
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiLantern>(weak.lock())) self->onTap();
  };
  btn_ = qv::ui::newButton(p);
  btn_->setName("btn");
  setContentSize(btn_->getContentSize());
  qv::ui::addToCenter(btn_, this);
  auto caption = qv::ui::newSprite(caption_);
  caption->setName("caption");
  qv::ui::addToCenter(caption, btn_.get());
}

engine::Node* uiLantern::marker() const { return btn_ ? btn_->getChildByName(kMarkerName) : nullptr; }

void uiLantern::addMarker() {
  // Clearing first keeps a single marker and starts its beat afresh.
  removeMarker();
  if (!btn_) return;
  auto mark = qv::ui::newSprite(kMarkerName);
  mark->setName(kMarkerName);
  // Right of the caption (12 in rather than 5 back), so it never hides a glyph.
  qv::ui::addToRelAp(mark, btn_.get(), kvq::AP_CC, engine::Vec2{0.8f, 0.8f}, {12, -30});
  mark->runAction(engine::RepeatForever::create(markerBeat()));
}

void uiLantern::removeMarker() {
  while (engine::Node* mark = marker()) mark->removeFromParent();
}
