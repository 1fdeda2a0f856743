#pragma once

namespace engine {

class Director;

// Draws the director's scenes. The SDL implementation lands separately.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Director& director) = 0;
};

}  // namespace engine
