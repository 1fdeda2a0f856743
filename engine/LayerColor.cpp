#include "engine/LayerColor.h"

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
  renderer.drawSolidRect(t, {0, 0, s.width, s.height}, Color4B{getDisplayedColor(), getDisplayedOpacity()}, blend_);
}

}  // namespace engine
