#include "app/views/scenes/play/GameController.h"

#include <any>

#include "engine/Node.h"

TilePtr tileOfSprite(const engine::Node* sprite) {
  if (!sprite) return nullptr;
  // userObject has no const reader; reading it changes nothing.
  auto& any = const_cast<engine::Node*>(sprite)->userObject();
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
