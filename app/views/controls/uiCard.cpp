/*
 * Flips between two child nodes by running one timed sequence on each. The halves are matched by
 * time alone: the visible face hides at 0.5 s, when the other one shows. The roles are swapped
 * only in the last step, so layerOut() and layerIn() name the old faces until the flip ends.
 */
#include "app/views/controls/uiCard.h"

#include <utility>

#include "app/utilities/AssertionError.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/draw/OrbitCamera.h"

std::shared_ptr<uiCard> uiCard::create(engine::Node::Ptr hidden, engine::Node::Ptr shown) {
  if (!hidden || !shown) throw qv::AssertionError("uiCard - both faces are required");
  auto card = std::make_shared<uiCard>();
  card->setContentSize(shown->getContentSize());
  qv::ui::addToCenter(hidden, card.get());
  qv::ui::addToCenter(shown, card.get());
  hidden->setVisible(false);
  // These are plain pointers; the card owns the faces as its children, so they must stay attached
  // for as long as the card is used.
  card->layerIn_ = hidden.get();
  card->layerOut_ = shown.get();
  card->origLayerIn_ = hidden.get();
  return card;
}

void uiCard::open() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The closing delay brings this sequence to 1 s, the same length as the other one.
  layerOut_->runAction(engine::Sequence::create({engine::OrbitCamera::create(0.5f, 1, 0, 0, 45, 90, 0),
                                                 engine::Hide::create(), engine::DelayTime::create(0.5f)}));
  layerIn_->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Show::create(),
                                                engine::OrbitCamera::create(0.5f, 1, 0, 45, -45, 90, 0),
                                                engine::CallFunc::create([weak] {
                                                  auto card = std::static_pointer_cast<uiCard>(weak.lock());
                                                  if (!card) return;
                                                  std::swap(card->layerIn_, card->layerOut_);
                                                  // The swap has been done by now, so layerOut_ is the
                                                  // face on screen: the first flip reports true, the
                                                  // second false.
                                                  if (card->cb_) card->cb_(card->layerOut_ == card->origLayerIn_);
                                                })}));
}
