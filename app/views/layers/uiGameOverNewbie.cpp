#include "app/views/layers/uiGameOverNewbie.h"

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/layouts/LayoutRoot.h"
#include "app/utilities/qvui.h"
#include "app/utilities/uifunc.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"

void uiGameOverNewbie::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Director::getInstance()->getWinSize());
  addComponent(components::Event::kName);
}

void uiGameOverNewbie::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  qv::ui::addToCenter(qv::ui::newButtonForSize(getContentSize()), this);  // swallows every touch
  qv::ui::addToCenter(qv::ui::newLayerColor(visible, engine::Color4B{0, 0, 0, 180}), this);
  engine::Node::Ptr card;
  if (auto layout = qv::ui::createLayout("lGameOverNewbie")) card = layout->root;
  if (!card) card = qv::ui::newCSNode("lGameOverLG.json");
  card->setName("card");
  auto fill = qv::ui::newSprite("pattern_sajinxuanzhi");
  fill->setName("fill");
  auto filler = qv::ui::newButtonForSize(card->getContentSize());
  qv::ui::addToCenter(filler, this);
  qv::ui::addToCenter(fill, this);
  fill->setScaleX(card->getContentSize().width / std::max(1.f, fill->getContentSize().width));
  fill->setScaleY(card->getContentSize().height / std::max(1.f, fill->getContentSize().height));
  card->setAnchorPoint(kvq::AP_CC);
  auto* c = qv::ui::addToCenter(card, this);
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 30;
  style.lineSpacing = 5;
  style.wrapWidth = c->getContentSize().width * 0.9f;
  auto message = engine::ui::RichText::create(std::string("<div fontcolor=#000000>") + kMessage + "</div>", style);
  message->setName("lblMessage");
  qv::ui::addToRelAp(message, c, kvq::AP_TC, kvq::AP_TC, {0, -45});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto me = [weak] { return std::dynamic_pointer_cast<uiGameOverNewbie>(weak.lock()); };
  if (auto* replay = dynamic_cast<engine::ui::Widget*>(layouts::lookup(c, "btnReplay")))
    qv::ui::bindbuttonhandler(replay, [me](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
      if (auto self = me()) self->onReplay();
    });
  if (auto* back = dynamic_cast<engine::ui::Widget*>(layouts::lookup(c, "btnBackToMain")))
    qv::ui::bindbuttonhandler(back, [me](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
      if (auto self = me()) self->onBack();
    });
}

void uiGameOverNewbie::onReplay() {
  auto confirm = QVView::make<uiDialogConfirm>();
  confirm->setName("uiDialogConfirm");
  confirm->setText(kConfirmText);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  confirm->setOnConfirm([weak] {
    auto self = std::dynamic_pointer_cast<uiGameOverNewbie>(weak.lock());
    if (!self) return;
    if (auto* events = self->component<components::Event>()) events->dispatchEvent("replay");
    self->removeFromParent();
  });
  confirm->show();
}

void uiGameOverNewbie::onBack() {
  auto self = shared_from_this();
  if (auto* events = component<components::Event>()) events->dispatchEvent("back2main");
  removeFromParent();
}
