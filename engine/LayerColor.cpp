#include "engine/LayerColor.h"

#include <cstdint>

#include "engine/Renderer.h"

namespace engine {

LayerColor::LayerColor() = default;

std::shared_ptr<LayerColor> LayerColor::create() { return std::make_shared<LayerColor>(); }

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color) {
  auto l = create();
  l->setColor({color.r, color.g, color.b});
  l->setOpacity(color.a);
  return l;
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
  auto l = create(color);
  l->setContentSize({width, height});
  return l;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
  const Size& s = getContentSize();
  const Color3B color = getDisplayedColor();
  const std::uint8_t opacity = getDisplayedOpacity();
  // A dark veil: black at alpha a over a frame pixel leaves it times
  // (255 - a) / 255, so a grey of 255 - a multiplied in through the
  // rectangle fill gives the same pixels at a cheaper blend. A texture
  // target keeps the blend, whose alpha it needs.
  const bool upright = t.b == 0.f && t.c == 0.f;
  if (upright && color == Color3B::BLACK && blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED && renderer.drawsToFrame()) {
    if (opacity == 0) return;
    const auto grey = static_cast<std::uint8_t>(255 - opacity);
    renderer.fillRect(t, {0, 0, s.width, s.height}, {grey, grey, grey, 255}, BlendFunc::MULTIPLY);
    return;
  }
  renderer.drawSolidRect(t, {0, 0, s.width, s.height}, Color4B{color, opacity}, blend_);
}

}  // namespace engine
