#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/boards/mTile.h"
#include "app/utilities/QvEvent.h"

class TileEventRef;

// The payload of a tile-model event. Listeners receive it in the event's
// `_usedata` as a TileEventRef; read it with TileEvent::of(event):
//
//   model->addEventListener("move", [](const qv::QvEvent& e) {
//     const TileEvent* p = TileEvent::of(e);   // null for events without payload
//     slide(p->tile, p->cell);                 // the tile, the cell it left
//   });
//
// The fields each event uses:
//   "swipespeed"       speed
//   "move"             tile (already at its new cell), cell = the cell it left
//   "merge"            tile = product, tile2 = standing tile, tile3 = moving tile
//   "newtile"          tile
//   "delete"           tile
//   "switch"           tile, tile2: clones of the two tiles at their new cells
//   "maxtile"          tile = clone of the new record tile, tile2 = the previous
//                      record tile (null the first time); no payload when cleared
//   "onhit"            tile = the obstacle
//   "onhitdead"        tile = the obstacle, direction "u", "d", "l" or "r"
//   "score"            number = the score
//   "bestscore"        number = the best score
//   "deltascore"       number = the change, tile = the tile that caused it
//   "maxcat"           tile, or emptyList when there is none
//   "combo"            tile = product, number = the chain length
//   "gameover"         tile = the highest-score tile, or emptyList (found on load)
//   "newgame", "quickreset"  an empty record (nothing set)
//   "lotteryOnReplay"  tile, target = what the caller handed to reset
//   "validOperation", "stepDone"  no payload
// Variants put what they add in `extra` (a JSON record) or in `target`.
// Payloads are shared, not copied: the undo record keeps them and replays them
// as "un" + name.
class TileEvent {
 public:
  TilePtr tile;
  TilePtr tile2;
  TilePtr tile3;
  CellPoint cell{};
  bool hasCell = false;
  long long number = 0;
  double speed = 0;
  std::string direction;
  bool emptyList = false;
  std::any target;
  nlohmann::json extra;
  // The tap models (modes 7 and 11): `name` is the event's own name, where
  // the event batcher of the tap scenes finds it; `tiles` a list of tiles
  // (merge sources, a selected group, the tiles of a gravity step), with the
  // cells they came from in `cells` and, for gravity, `entered` true for a
  // tile that came in from above the board. Cleared with the payload; their
  // storage is kept for the next use.
  std::string name;
  std::vector<TilePtr> tiles;
  std::vector<CellPoint> cells;
  std::vector<bool> entered;

  // The payload of an event, or null when the event carries none.
  static const TileEvent* of(const qv::QvEvent& e);

  // A JSON view of the payload for log lines.
  nlohmann::json view() const;

 private:
  friend class TileEventRef;
  void reset();
  int refs_ = 0;
};

// A counted reference to a TileEvent. Payloads come from a free list and
// return to it when the last reference goes, so emitting an event allocates
// nothing once the list is warm. The reference is one pointer wide and fits
// in a std::any without an allocation.
class TileEventRef {
 public:
  TileEventRef() noexcept = default;
  TileEventRef(const TileEventRef& o) noexcept : p_(o.p_) {
    if (p_) ++p_->refs_;
  }
  TileEventRef(TileEventRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TileEventRef& operator=(TileEventRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~TileEventRef() { release(); }

  // A fresh, empty payload.
  static TileEventRef make();

  TileEvent* get() const { return p_; }
  TileEvent* operator->() const { return p_; }
  TileEvent& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  // Drops this reference; the last one hands the payload back to the free
  // list. Inline: most references dropped are empty or not the last.
  void release() noexcept {
    if (p_ && --p_->refs_ == 0) recycle(p_);
    p_ = nullptr;
  }
  static void recycle(TileEvent* e) noexcept;
  TileEvent* p_ = nullptr;
};

// Shorthands for the common payloads.
namespace tile_event {
TileEventRef none();  // an empty record ({}), not "no payload"
TileEventRef tile(TilePtr t);
TileEventRef number(long long n);
// "move": the tile at its new cell and the cell it left.
TileEventRef moved(TilePtr t, CellPoint from);
// "merge" of the swipe models: the product, the standing and the moving tile.
TileEventRef merged(TilePtr product, TilePtr standing, TilePtr moving);
}  // namespace tile_event
