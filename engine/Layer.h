#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// A plain layer: a node as large as the visible screen, positioned by its
// bottom-left corner (the anchor is ignored for positioning).
class Layer : public Node {
 public:
  Layer();
  static std::shared_ptr<Layer> create();
};

}  // namespace engine
