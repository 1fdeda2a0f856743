/*
 * Shows a confirmation card over the dimmed screen and closes on either answer, sending an event
 * only for the confirming one. afterCreate sizes the layer and adds the event component; the
 * visible parts are built later, when the enter transition has finished, so the node accessors
 * return null until then. Both answers leave through onCancel.
 */
#include "app/views/layers/uiKillGodTip.h"

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"

std::string uiKillGodTip::messageText(long long gold) {
  return fmt::format(
      "<div fontcolor=#000000>现在杀神魔可以获得</div><div fontcolor=#af3634>{}</div>"
      "<div fontcolor=#000000>元宝哦</div>",
      gold);
}

void uiKillGodTip::afterCreate() {
  updateSize(engine::Director::getInstance()->getWinSize());
  addComponent(components::Event::kName);
}

void uiKillGodTip::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  // The handlers are stored in buttons this layer owns, so they hold it weakly; a strong pointer
  // would form a cycle and keep the layer alive after its removal.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<uiKillGodTip>(weak.lock()); };
  // Added first, so it lies under everything else and gets the taps that nothing above it takes.
  auto quit = qv::ui::newButtonForSize(getContentSize(), [self](auto*, auto, const std::any&) {
    if (auto me = self()) me->onCancel();
  });
  quit->setName("btnQuit");
  qv::ui::addToCenter(quit, this);
  bg_ = qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);
  bg_->setName("bg");

  engine::Node::Ptr layout;
  if (auto loaded = qv::ui::createLayout("lKillGodTip")) layout = loaded->root;
  if (!layout) {
    qv::log::error("uiKillGodTip - no layout lKillGodTip");
    layout = qv::ui::newLayer({636, 265});
  }
  const engine::Size cs = layout->getContentSize();
  auto card = uifunc::darkFilledSprite(cs);
  card->setName("btnHoldon");
  // Makes the card itself take taps, with no handler bound here; otherwise they would fall through
  // to btnQuit and cancel.
  qv::ui::btnExtends(card);
  btnHoldon_ = qv::ui::addToCenter(card, bg_);
  layout_ = qv::ui::addToCenter(layout, this);

  engine::ui::RichText::Style style;
  style.font = kvq::FONT_YUES;
  style.fontSize = 30;
  style.lineSpacing = 5;
  style.wrapWidth = cs.width * 0.9f;
  auto msg = engine::ui::RichText::create(messageText(gold_), style);
  msg->setName("message");
  message_ = msg.get();
  qv::ui::addToRelAp(msg, layout_, kvq::AP_TC, kvq::AP_TC, {0, -65});

  if (auto* cancel = dynamic_cast<engine::ui::Widget*>(layout_->findDescendantByName("btnCancel")))
    qv::ui::bindbuttonhandler(cancel, [self](auto*, auto, const std::any&) {
      if (auto me = self()) me->onCancel();
    });
  if (auto* confirm = dynamic_cast<engine::ui::Widget*>(layout_->findDescendantByName("btnConfirm")))
    qv::ui::bindbuttonhandler(confirm, [self](auto*, auto, const std::any&) {
      if (auto me = self()) me->onConfirm();
    });
}

void uiKillGodTip::onCancel() {
  if (getParent()) removeFromParent();
}

void uiKillGodTip::onConfirm() {
  if (confirmed_) return;
  confirmed_ = true;
  // A listener may drop the last outside reference to this layer, so this one keeps it alive until
  // onCancel has run.
  auto keep = getPtr();
  if (auto* events = component<components::Event>()) events->dispatchEvent("confirm");
  onCancel();
}
