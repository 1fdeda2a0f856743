#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/boards/mTile.h"

// A saved board layout: the tile records of the board in row-major order.
// Variants that store more than the list (mode 10's counts) put their keys
// in `meta`; a layout with meta is stored as the object meta + {"layout": list},
// one without as the plain list.
struct SavedLayout {
  std::vector<TileRecord> tiles;
  nlohmann::json meta;  // null, or an object of extra keys

  nlohmann::json toJson() const;
  // Reads a stored layout: a list of tile records, or an object whose
  // "layout" key holds that list. False (and `out` unspecified) for anything
  // else; list entries that are not objects become records with no field.
  static bool fromJson(const nlohmann::json& j, SavedLayout& out);
};

// The saved game of a model: {bestscore, curscore, layout, maxtile}, with
// `beginTS` in weekly games (the player-data service adds it). Models without
// a largest-tile record leave `maxtile` empty (the key is then absent).
struct SavedGame {
  long long bestscore = 0;
  long long curscore = 0;
  SavedLayout layout;
  // A replay dropped the layout: "layout" is stored as null, which loads as
  // a new game (an empty list is an empty board).
  bool layoutDropped = false;
  std::optional<TileRecord> maxtile;

  nlohmann::json toJson() const;
};
