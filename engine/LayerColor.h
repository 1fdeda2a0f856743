#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour (its opacity is the colour's alpha).
class LayerColor : public Layer {
 public:
  LayerColor();
  static std::shared_ptr<LayerColor> create();
  static std::shared_ptr<LayerColor> create(const Color4B& color);
  static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
