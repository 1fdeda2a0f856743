/*
 * Ties a model tile to the sprite that draws it through the sprite's user object, and dresses
 * pooled sprites for the board. The builder stores the tile with the setter, so the reader can
 * later recover it from the sprite alone.
 */
#include "app/views/scenes/play/GameController.h"

#include <any>

#include "app/configs/kvq.h"
#include "app/model/game/GameConf.h"
#include "app/views/kit/SpritePool.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

TilePtr tileOfSprite(const engine::Node* sprite) {
  if (!sprite) return nullptr;
  // userObject has no const reader; reading it changes nothing.
  auto& any = const_cast<engine::Node*>(sprite)->userObject();
  // The pointer form of any_cast yields null instead of throwing, so an empty user object or one
  // of another type reads as no tile.
  if (const auto* tile = std::any_cast<TilePtr>(&any)) return *tile;
  return nullptr;
}

void setTileOfSprite(engine::Node& sprite, TilePtr tile) {
  auto& any = sprite.userObject();
  if (auto* held = std::any_cast<TilePtr>(&any)) {
    *held = std::move(tile);  // reuses the stored value: no new holder
    return;
  }
  any = std::move(tile);
}

// `shown` picks the pictures and must not be null; `kept` is only stored, so the two may differ.
std::shared_ptr<engine::Sprite> pooledTileSprite(SpritePool& pool, const GameConf& conf, const TilePtr& shown,
                                                 TilePtr kept, float scale, bool namecard, float cardScale) {
  auto sprite = pool.pooledSprite(conf.tileimage(*shown));
  // A pooled sprite may still carry its last use's rotation, scale and tile, so all three are set
  // again here.
  sprite->setRotation(0);
  sprite->setScale(scale);
  setTileOfSprite(*sprite, std::move(kept));
  if (namecard && conf.nameimage) {
    if (auto name = conf.nameimage(*shown)) {
      auto card = pool.pooledSprite(*name);
      card->setRotation(0);
      card->setScale(cardScale);
      card->setName("namecard");
      card->setAnchorPoint(kvq::AP_BR);
      card->setPosition({0, sprite->getContentSize().height / 2});
      sprite->addChild(card);
    }
  }
  return sprite;
}
