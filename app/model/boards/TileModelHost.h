#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGrid.h"
#include "app/model/boards/mTile.h"

class mGuanka;

// What the model-side plug-ins (persistence, merge combo, largest tile)
// need of the model they are bound to. Every board model implements it; the
// plug-ins find it on their host when they are bound.
class TileModelHost {
 public:
  virtual ~TileModelHost() = default;
  // The player's level record of the model's mode.
  virtual std::shared_ptr<mGuanka> hostGuanka() const = 0;
  // The model's board (made before the plug-ins are bound).
  virtual mGrid* hostGrid() const = 0;
  // The model's own test of normal tiles: nothing where the rule table has
  // none.
  virtual std::optional<bool> isNormalTile(const mTile& tile) const = 0;
  // Emits a model event (recorded for undo where its name is listed).
  virtual void _emit(std::string_view name, const TileEventRef& payload) = 0;
};
