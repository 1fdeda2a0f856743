#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// The root of a screen. A scene is as large as the visible screen, anchored
// at its bottom-left corner at the visible origin.
class Scene : public Node {
 public:
  Scene();
  static std::shared_ptr<Scene> create();
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
