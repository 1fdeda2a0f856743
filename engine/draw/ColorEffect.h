#pragma once

#include <memory>
#include <string>

#include "engine/Texture2D.h"

namespace engine {

class Sprite;

// Stand-in for the GL programs of the grey and normal looks. An effect is a
// shared "program state": every grey node takes the same one. A node drawn
// with the grey state shows a grey copy of its texture (luminance, alpha
// kept), made once per texture; the normal state gives the node its own
// texture back.
class ProgramState {
 public:
  enum class Kind { Normal, Gray };

  static const std::shared_ptr<ProgramState>& getGray();
  static const std::shared_ptr<ProgramState>& getNormal();

  Kind kind() const { return kind_; }
  explicit ProgramState(Kind kind) : kind_(kind) {}

  // The texture to draw for `texture` under this state (the same texture for
  // Normal, its grey copy for Gray).
  TexturePtr textureFor(const TexturePtr& texture) const;

  // Number of grey copies made so far (each texture is copied once).
  static std::size_t grayCopiesMade();

 private:
  Kind kind_;
};

using ProgramStatePtr = std::shared_ptr<ProgramState>;

namespace effects {

// Gives a sprite the state; the sprite keeps its frame, rect and flips.
void setProgramState(Sprite& sprite, const ProgramStatePtr& state);
// The state a sprite was given (the normal state when none).
ProgramStatePtr getProgramState(const Sprite& sprite);

}  // namespace effects
}  // namespace engine
