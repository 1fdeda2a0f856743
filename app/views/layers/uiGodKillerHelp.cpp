/*
 * Builds a help view in layers: a quit button over the whole view, then a veil that holds the
 * panel, which in turn holds the vertical text. The build waits for the end of the enter
 * transition, so bg() and btnHoldon() return null until then.
 */
#include "app/views/layers/uiGodKillerHelp.h"

#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/verticalText.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

// The list is built on first use and shared afterwards, so the returned reference stays valid
// between calls.
const std::vector<std::string>& uiGodKillerHelp::lines() {
  static const std::vector<std::string> l = {"轻点一下，满屏神魔", "尽数灰飞，化作元宝", "", "一次杀的神魔越多",
                                             "元宝便翻得越多"};
  return l;
}

void uiGodKillerHelp::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

void uiGodKillerHelp::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Weak because the button is a child of the view and would otherwise keep its own parent alive.
  auto quit = qv::ui::newButtonForSize(getContentSize(), [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiGodKillerHelp>(weak.lock())) self->onQuit();
  });
  quit->setName("btnQuit");
  qv::ui::addToCenter(quit, this);
  bg_ = qv::ui::addToCenter(qv::ui::newLayerColor(vs, uifunc::kReadingVeil), this);
  bg_->setName("bg");
  auto holder = qv::ui::newLayer({vs.width * 0.8f, vs.height * 0.8f});
  holder->setName("btnHoldon");
  btnHoldon_ = qv::ui::addToCenter(holder, bg_);
  verticalText::framePanel(btnHoldon_, kTitle, 60);
  auto text = verticalText::row(lines(), 40, 0xfffcde, 20);
  text->setName("text");
  qv::ui::addToRelAp(text, btnHoldon_, kvq::AP_TL, engine::Vec2{0.25f, 0.95f});
}

void uiGodKillerHelp::onQuit() {
  // A second tap finds no parent and does nothing.
  if (getParent()) removeFromParent();
}
