#pragma once
// The small ornaments of a title plate, drawn in the plate's brown: a dot
// between two names (10 across) and a ring near each end (24 across).

#include "engine/Node.h"

namespace plateOrnament {

engine::Node::Ptr dot();
engine::Node::Ptr ring();

}  // namespace plateOrnament
