/*
 * Builds a modal end-of-game card once the enter transition is over and turns its two buttons into
 * events. Subclasses supply the text through messageMarkup(), which is called during the build,
 * and may override onReplayTapped(). A tap that ends the card goes through raiseAndLeave(), which
 * latches leaving_, dispatches on the view's own Event component and then removes the view.
 * onEvents() ties an opener's callbacks to those same two events.
 */
#include "app/views/layers/uiGameOverCard.h"

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/pluginEvent.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"

void uiGameOverCard::afterCreate() {
  updateSize(engine::Director::getInstance()->getWinSize());
  addComponent(components::Event::kName);
  addComponent(pluginEvent::kName);
}

void uiGameOverCard::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // A full-screen button that swallows taps, under a dark veil.
  qv::ui::addToCenter(qv::ui::newButtonForSize(getContentSize()), this);
  qv::ui::addToCenter(qv::ui::newLayerColor(visible, engine::Color4B{0, 0, 0, 180}), this);
  // The card from its layout, on a paper fill of its size.
  auto card = qv::ui::newCSNode("lGameOverLG.json");
  // Without the layout, card_ and message_ stay null, so users of card() and message() have to
  // allow for that.
  if (!card) return;
  card->setName("card");
  const engine::Size size = card->getContentSize();
  auto fill = qv::ui::newSpriteFill("pattern_sajinxuanzhi", size.width, size.height);
  fill->setName("cardFill");
  qv::ui::btnExtends(fill);
  qv::ui::addToCenter(fill, this);
  card_ = qv::ui::addToCenter(card, this);
  // The message, near the card's top.
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 30;
  style.lineSpacing = 5;
  // Wraps at 90 % of the card's width: a card 500 wide gives lines of up to 450, with 25 free on
  // each side.
  style.wrapWidth = size.width * 0.9f;
  auto message = engine::ui::RichText::create(messageMarkup(), style);
  message->setName("message");
  message->setAnchorPoint(kvq::AP_TC);
  // With the top-centre anchor the text keeps its upper edge 45 below the card's top and grows
  // downwards as lines are added.
  message->setPosition({size.width / 2, size.height - 45});
  card_->addChild(message);
  message_ = message.get();
  // Replay and back to the main scene.
  std::weak_ptr<uiGameOverCard> weak = std::static_pointer_cast<uiGameOverCard>(shared_from_this());
  // The handlers hold the view weakly because the buttons are its descendants; a strong capture
  // would form a cycle that keeps the view alive.
  if (auto* replay = dynamic_cast<engine::ui::Widget*>(card_->findDescendantByName("btnReplay")))
    qv::ui::bindbuttonhandler(replay, [weak](auto*, auto, const std::any&) {
      if (auto self = weak.lock()) self->onReplayTapped();
    });
  if (auto* back = dynamic_cast<engine::ui::Widget*>(card_->findDescendantByName("btnBackToMain")))
    qv::ui::bindbuttonhandler(back, [weak](auto*, auto, const std::any&) {
      if (auto self = weak.lock()) self->onBackTapped();
    });
}

void uiGameOverCard::onEvents(std::function<void()> replay, std::function<void()> back2main) {
  auto* ev = component<components::Event>();
  if (!ev) return;
  // An empty callback is accepted: the listener is registered all the same and does nothing when
  // the event comes.
  ev->addEventListener(kReplay, [replay = std::move(replay)](const qv::QvEvent&) {
    if (replay) replay();
  });
  ev->addEventListener(kBack2Main, [back = std::move(back2main)](const qv::QvEvent&) {
    if (back) back();
  });
}

void uiGameOverCard::onReplayTapped() { raiseAndLeave(kReplay); }

void uiGameOverCard::onBackTapped() { raiseAndLeave(kBack2Main); }

void uiGameOverCard::raiseAndLeave(const char* event) {
  // The first tap wins; a second one, or one raised while the event is being dispatched, ends
  // here.
  if (leaving_) return;
  leaving_ = true;
  auto keep = shared_from_this();  // the answer may replace the scene
  if (auto* ev = component<components::Event>()) ev->dispatchEvent(event);
  removeFromParent();
}
