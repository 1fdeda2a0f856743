/*
 * Builds a veil with a framed, divided area in the middle and a button beneath it that closes the
 * panel. Taps reach onQuit through a weak reference, so the button's callback does not keep its
 * own parent alive. The place area exists only after afterCreate, and setupTitle adds to it.
 */
#include "app/views/controls/uiBottomMenu.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

void uiBottomMenu::afterCreate() {
  QVView::afterCreate();
  // The size is settled first because the quit button below is made to getContentSize().
  updateSize();
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto quit = qv::ui::newButtonForSize(getContentSize(), [weak](engine::ui::Widget*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiBottomMenu>(weak.lock())) self->onQuit();
  });
  quit->setName("btnQuit");
  qv::ui::addToCenter(quit, this);
  bg_ = qv::ui::addToCenter(qv::ui::newLayerColor(vs, uifunc::kReadingVeil), this);
  auto area = qv::ui::newLayer({vs.width * 0.8f, vs.height * 0.8f});
  area->setName("btnHoldon");
  btnHoldon_ = qv::ui::addToCenter(area, bg_);

  const engine::Size as = btnHoldon_->getContentSize();
  qv::ui::addToCenter(qv::ui::newScale9Sprite("levelui/tankuanggezi_bai", as), btnHoldon_);
  qv::ui::addToRelAp(uifunc::tipCloseHere(), btnHoldon_, kvq::AP_TC, kvq::AP_BC, {0, -40});
  const engine::Color4B lineColor = qv::color::c4b(0xEEE6DB);
  // On an area 1000 wide the lines stand at 200, 400, 600 and 800. Being 24 shorter than the area
  // and raised by 12, they leave a gap of 12 at both ends.
  for (float f : {0.2f, 0.4f, 0.6f, 0.8f}) {
    auto line = qv::ui::newLayerColor({1, as.height - 24}, lineColor);
    line->setName("divider");
    qv::ui::addTo(line, btnHoldon_, kvq::AP_BC, {as.width * f, 12});
  }
}

void uiBottomMenu::setupTitle() {
  qv::ui::LabelParams p;
  p.text = "设置";
  p.font = kvq::FONT_YUES;
  p.size = 60;
  p.color = qv::color::c4b(0xFFFCDE);
  // A width limit of 1 forces a break after each character, which makes the title vertical.
  p.maxwidth = 1;
  qv::ui::addToRelAp(qv::ui::newTTFLabel(p), btnHoldon_, kvq::AP_CC, engine::Vec2{0.95f, 0.5f});
}

void uiBottomMenu::onQuit() {
  // The callback may drop the last outside reference or remove the panel itself, hence the strong
  // reference held here and the parent check after the call.
  auto keep = getPtr();
  if (cbOnDismiss_) cbOnDismiss_();
  if (getParent()) removeFromParent();
}
