/*
 * Plays the closing animation for the unlock cards and guards it with a flag owned by the card.
 */
#include "app/views/layers/uiUnlockIllustratedClosing.h"

#include <memory>

#include "engine/Actions.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"

namespace uiUnlockIllustratedClosing {

void close(engine::Node& card, engine::LayerColor& dimmer, engine::Node& content, bool& closing) {
  if (closing) return;
  closing = true;
  // The card may leave its parent or be destroyed during the 0.2 s, so the last step checks for
  // both.
  std::weak_ptr<engine::Node> weak = card.weak_from_this();
  dimmer.runAction(engine::FadeTo::create(0.2f, 0));
  content.runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.f), engine::CallFunc::create([weak] {
                                                if (auto self = weak.lock(); self && self->getParent())
                                                  self->removeFromParent();
                                              })}));
}

}  // namespace uiUnlockIllustratedClosing
