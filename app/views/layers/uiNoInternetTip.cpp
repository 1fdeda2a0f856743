/*
 * Shows a caller's message on a card over a dimmed screen and closes on a tap outside it or on the
 * layout's button. The text travels as an init option: create() packs it, afterCreate() reads it,
 * and setupUiOnEnterDidFinish() builds the nodes from it once. Both ways of closing share one
 * handler that leads to onQuit().
 */
#include "app/views/layers/uiNoInternetTip.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/removeDialog.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widget.h"

QV_REGISTER_VIEW(uiNoInternetTip)

std::shared_ptr<uiNoInternetTip> uiNoInternetTip::create(const std::string& text) {
  return QVView::create<uiNoInternetTip>(nullptr, std::string(kName), nlohmann::json{{"text", text}});
}

std::string uiNoInternetTip::markup(const std::string& text) {
  // The text goes in unescaped, so markup inside it takes effect; black is the colour of the
  // enclosing div.
  return fmt::format("<div fontcolor=#000000>{}</div>", text);
}

void uiNoInternetTip::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  // The size must be set before the build, because the closing button takes its size from the
  // content size.
  updateSize(engine::Director::getInstance()->getWinSize());
  if (initOptions_ && initOptions_->is_object() && initOptions_->contains("text") &&
      (*initOptions_)["text"].is_string())
    text_ = (*initOptions_)["text"].get<std::string>();
}

void uiNoInternetTip::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  if (built_) return;  // entering again (a covering scene popped) keeps the notice as it is
  built_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto quit = [weak](engine::ui::Widget*, auto, const std::any&) {
    // The handler holds a weak pointer, so a tap that comes after the view is gone does nothing.
    if (auto self = std::dynamic_pointer_cast<uiNoInternetTip>(weak.lock())) self->onQuit();
  };
  auto fs = qv::ui::newButtonForSize(getContentSize(), quit);
  fs->setName("btnQuit");
  qv::ui::addToCenter(fs, this);

  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  auto* dim = qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);
  dim->setName("bg");

  auto root = qv::ui::newCSNode("lNoInternetTip.json");
  // If the layout can't be loaded, a card of 636 by 265 still appears and the quit button still
  // works, but layout_ and label_ stay null.
  const engine::Size ls = root ? root->getContentSize() : engine::Size{636, 265};
  auto card = uifunc::darkFilledSprite(ls);
  card->setName("card");
  card_ = qv::ui::addToCenter(card, dim);
  qv::ui::btnExtends(card_);  // a tap on the card stays on the card
  if (!root) return;
  layout_ = qv::ui::addToCenter(root, this);

  engine::ui::RichText::Style style;
  style.font = kvq::FONT_YUES;
  style.fontSize = 30;
  style.lineSpacing = 5;
  // Wrapping at 90 % leaves a margin at the sides: a layout 636 wide wraps at 572.4.
  style.wrapWidth = ls.width * 0.9f;
  auto label = engine::ui::RichText::create(markup(text_), style);
  label->setName("lblText");
  label_ = qv::ui::addToRelAp(label, layout_, kvq::AP_TC, kvq::AP_TC, {0, -45});

  if (auto* ok = dynamic_cast<engine::ui::Widget*>(uifunc::findNodeByName(layout_, "btnBackToMain")))
    qv::ui::bindbuttonhandler(ok, quit);
}

void uiNoInternetTip::onQuit() { removeDialog(*this, kName); }
