#pragma once
// The lives label on the sprite of mode 13's obstacle tile: the remaining
// lives (FONT_YUES, 30, #af3634) at half the sprite's width and a quarter
// of its height, tag 1025; none at 0 lives. Tile sprites are pooled engine
// sprites, not component hosts, so the label is kept through these calls:
// bind when the obstacle's sprite is made, unbind before it goes.

namespace engine {
class Node;
}

namespace pluginTileZhangai1 {

inline constexpr int kLivesTag = 1025;

// Shows the lives of the sprite's obstacle tile.
void bind(engine::Node* sprite);
void updateLifeUi(engine::Node* sprite, int lives);
void unbind(engine::Node* sprite);

}  // namespace pluginTileZhangai1
