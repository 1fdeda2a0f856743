/*
 * Dresses pooled tile sprites with a heart for certain keys, and undresses them before they go
 * back to the base scene.
 */
#include "app/views/scenes/play/sGame5.h"

#include "app/AppBase.h"

#include "app/configs/kvq.h"
#include "app/model/boards/mGameThrees.h"
#include "app/views/kit/qvui.h"
#include "engine/Sprite.h"

QV_REGISTER_VIEW(sGame5)

void sGame5::createMGame() { game = mGameThrees::create(guanka_, rows, cols, getGameType()); }

std::shared_ptr<engine::Sprite> sGame5::createUiTile(const TilePtr& tile) {
  auto sprite = sGame::createUiTile(tile);
  if (!tile || !hasHeart(tile->key())) return sprite;
  if (auto* card = sprite->getChildByName("namecard")) card->removeFromParent();
  auto heart = qv::ui::newSprite(kHeartImage);
  heart->setAnchorPoint(kvq::AP_BL);
  const engine::Size size = sprite->getContentSize();
  // The heart's lower left corner laps over the tile's upper right: on a 100 by 100 tile it stands
  // at (90, 85).
  heart->setPosition({size.width - 10, size.height - 15});
  sprite->addChild(heart, 0, kHeartTag);
  return sprite;
}

void sGame5::removeTile(engine::Node* sprite) {
  if (!sprite) return;
  // A heart left on would reappear on whatever tile reuses the sprite.
  if (auto* heart = sprite->getChildByTag(kHeartTag)) heart->removeFromParent();
  sGame::removeTile(sprite);
}
