#pragma once

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"

// Pins a tile: its `movable` answers false from then on, also where the
// tile's class answers otherwise. Exports nothing. Tiles are not component
// hosts, so the plug-in is applied to a tile with `bindTile`.
class pluginTileImmovable : public Component {
 public:
  static constexpr const char* kName = "pluginTileImmovable";
  void bindTile(mTile& tile) { tile.setPinned(true); }
  void unbindTile(mTile& tile) { tile.setPinned(false); }
};
