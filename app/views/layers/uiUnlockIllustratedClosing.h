#pragma once

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

// How the unlock cards leave: the dimmer fades out while the content shrinks
// to nothing in 0.2 s, then the card takes itself off its parent. A card
// closes once: a call while it is closing does nothing, so a dialog queue
// moves on once.
namespace uiUnlockIllustratedClosing {

// Closes `card`; `closing` is the card's own mark, set here.
void close(engine::Node& card, engine::LayerColor& dimmer, engine::Node& content, bool& closing);

}  // namespace uiUnlockIllustratedClosing
