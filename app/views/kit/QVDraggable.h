#pragma once
// Lets the player drag a node with a finger while the node stays inside the
// screen (the debug scene's draggable boxes).
//
// QVDraggable::extends(node) registers a one-by-one touch listener on the
// node, at the node's scene-graph priority, that swallows the touches it
// claims. A touch is claimed when it begins inside the rectangle of the
// node's content size centred on its position (the node is taken to be
// anchored at its middle, in a parent whose space is the screen's). Moving
// puts the node at its position when the drag began plus the finger's travel,
// then keeps it inside the screen; ending or cancelling leaves it there.

#include "engine/Node.h"
#include "engine/Types.h"

namespace QVDraggable {

// Makes the node draggable and gives it back. A missing node is a programming
// error (qv::AssertionError "QVDraggable.extends() - node is nil").
engine::Node* extends(engine::Node* node);

// Puts a node whose corners left the screen back inside it, by these tests
// on the corners in this order: left corner left of the visible area's left
// edge, bottom below 0, right corner right of the design width minus the
// visible area's left offset, top above the design height. When both tests
// of an axis hold (a node larger than the screen) the later one wins.
void keepInScreen(engine::Node& node);

}  // namespace QVDraggable
