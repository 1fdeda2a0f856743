/*
 * Shows one loaded layout on a plain backdrop: a paper layer fills the scene, a frame of the
 * design size is scaled and centred over it, and the layout's root sits in that frame. The scale
 * goes on the frame, so the root keeps its own.
 */
#include "app/layouts/LayoutPreview.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/layouts/LayoutLoader.h"
#include "app/utilities/AssertionError.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

namespace layouts {

engine::ScenePtr createPreviewScene(const std::string& name) {
  auto layout = create(name);
  if (!layout) throw qv::AssertionError("layout not found: " + name);
  auto scene = engine::Scene::create();
  scene->setName("layoutPreview");
  const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
  scene->setContentSize(screen);
  engine::Node::Ptr paper = qv::ui::newLayerColor(screen, engine::Color4B{243, 233, 210, 255});
  qv::ui::addToCenter(paper, scene.get());

  // The design box, outlined, holds the root at its origin.
  const engine::Size design = layout->root->getContentSize();
  auto frame = engine::Node::create();
  frame->setContentSize(design);
  // The leading 1 stops a small layout from being enlarged, and the inner max keeps a zero-sized
  // design from dividing by zero. A 1000 x 500 screen with a 1000 x 1000 design gives min(1, 1,
  // 0.5) = 0.5.
  const float fit =
      std::min({1.f, screen.width / std::max(design.width, 1.f), screen.height / std::max(design.height, 1.f)});
  frame->setScale(fit);
  qv::ui::addToCenter(frame, scene.get());
  qv::ui::addTo(layout->root, frame.get(), kvq::AP_BL, {0, 0});
  qv::ui::drawBorder(frame.get());
  return scene;
}

}  // namespace layouts
