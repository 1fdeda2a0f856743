/*
 * Keeps a number label on a sprite: bind reads the lives from the sprite's tile and passes them to
 * updateLifeUi, which replaces the label, and unbind takes it off. The tag is the one link between
 * the three calls.
 */
#include "app/views/plugins/pluginTileZhangai1.h"

#include <string>

#include "app/configs/kvq.h"
#include "app/model/boards/mTileZhangai1.h"
#include "app/views/kit/qvui.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/Label.h"

namespace pluginTileZhangai1 {

void bind(engine::Node* sprite) {
  if (!sprite) return;
  auto tile = std::dynamic_pointer_cast<mTileZhangai1>(tileOfSprite(sprite));
  if (tile) updateLifeUi(sprite, tile->life());
}

void updateLifeUi(engine::Node* sprite, int lives) {
  if (!sprite) return;
  // Removing first keeps repeated updates from stacking labels, and lets 0 lives clear the old
  // number.
  sprite->removeChildByTag(kLivesTag);
  if (lives <= 0) return;
  qv::ui::LabelParams p;
  p.text = std::to_string(lives);
  p.font = kvq::FONT_YUES;
  p.size = 30;
  p.color = {0xaf, 0x36, 0x34, 255};
  auto label = qv::ui::newTTFLabel(p);
  label->setTag(kLivesTag);
  const engine::Size s = sprite->getContentSize();
  label->setPosition({s.width / 2, s.height / 4});
  sprite->addChild(label);
}

void unbind(engine::Node* sprite) {
  if (sprite) sprite->removeChildByTag(kLivesTag);
}

}  // namespace pluginTileZhangai1
