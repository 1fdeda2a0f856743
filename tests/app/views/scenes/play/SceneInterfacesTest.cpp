// The game scene's two interfaces: the tile kept on a tile sprite, and the
// defaults of the callbacks a scene may leave out.
#include <gtest/gtest.h>

#include <memory>

#include "app/views/layers/NoopDaojuDelegate.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/Sprite.h"

namespace {

TEST(TileOfSprite, KeepsTheModelTileAndReplacesIt) {
  auto sprite = engine::Sprite::create();
  EXPECT_EQ(tileOfSprite(sprite.get()), nullptr);
  EXPECT_EQ(tileOfSprite(nullptr), nullptr);
  auto a = mTile::create(1, 2, "1110");
  auto b = mTile::create(3, 4, "1110");
  setTileOfSprite(*sprite, a);
  EXPECT_EQ(tileOfSprite(sprite.get()), a);
  setTileOfSprite(*sprite, b);
  EXPECT_EQ(tileOfSprite(sprite.get()), b);
  setTileOfSprite(*sprite, nullptr);
  EXPECT_EQ(tileOfSprite(sprite.get()), nullptr);
}

// A delegate without the in-level purchase: the buttons toast instead.
using BareDelegate = dialogtest::NoopDaojuDelegate;

TEST(DaojuDelegate, OffersNoRunOutPurchaseByDefault) {
  BareDelegate d;
  EXPECT_FALSE(d.hasOnDaojuRunOut());
}

}  // namespace
