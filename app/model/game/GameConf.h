#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/boards/mGrid.h"
#include "app/model/boards/mTile.h"

// What a mode's spawn rule is handed besides the cell: the board (swipe and
// one-cell-step models), or the key of the best tile merged since the game was
// loaded (tap-converge models; 0 before the first merge), or nothing (tap-group
// models).
struct NewTileArgs {
  mGrid* grid = nullptr;
  int bestKey = 0;
};

// The rule table of one game mode ("gamemode_N"): its tiles, start layout,
// spawn rule, board size and pictures.
//
// A table is made on its first lookup and then shared by every model, scene
// and plug-in of the process: `GameConf::lookup(mode)` always gives the same
// object. `initialState` and `newTile` may be replaced at run time (the
// tutorial does so) and every model calls whatever the table holds at the
// moment of the call. The tile list never changes once the table is made.
//
// Tables register a factory by name at static-initialisation time:
//   static const bool reg = GameConf::registerTable("gamemode_5", &make);
// Members that a mode does not have are left empty (an empty std::function).
class GameConf {
 public:
  using InitialStateFn = std::function<void(mGrid&)>;
  // A new tile at (x, y), not yet on the board. The two-chain table of mode 12
  // chooses the cell itself: it is called with x = y = 0 and the board, and
  // returns a tile that carries the cell it chose (or null).
  using NewTileFn = std::function<TilePtr(int x, int y, const NewTileArgs& args)>;

  // "gamemode_%d" of the mode.
  std::string name;
  int mode = -1;

  // Tile types by key from 1: tiles[k - 1] has key k.
  std::vector<std::string> tiles;

  InitialStateFn initialState;
  NewTileFn newTile;

  // True for the mode's character tiles; empty where the mode has no normal
  // tiles (then no tile counts as normal).
  std::function<bool(const mTile&)> isNormalTile;
  // The points of a swipe merge of two tiles into product; empty: the
  // product's score (mode 5 gives its two halves none).
  std::function<long long(const mTile& standing, const mTile& moving, const mTile& product)> mergeScore;
  // Called right after a saved layout is put on the board (mode 4 only).
  std::function<void(mGrid&)> afterLoad;
  // Tap-converge merge test and product (mode 7 only).
  std::function<bool(const mTile&, const mTile&)> canMerge;
  std::function<std::optional<std::string>(const mTile&, int n)> getMerged;
  // Preview of the next spawn (mode 13 only).
  std::function<void()> genNextTileIdx;
  std::function<TilePtr(int x, int y)> nextTile;

  // Board size and drawing scale.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  double scale() const { return scale_; }
  int rows_ = 4;
  int cols_ = 4;
  double scale_ = 1.0;

  // Pictures: the tile's frame, its name card (none for tiles without one),
  // the picture of an empty cell, and the sheets that hold the tile frames.
  std::function<std::string(const mTile&)> tileimage;
  std::function<std::optional<std::string>(const mTile&)> nameimage;
  std::function<std::string(CellPoint)> cellimage;
  std::function<std::vector<std::string>()> spsheetpath;

  // --- helpers ----------------------------------------------------------------
  // True when key names an entry of the tile list.
  bool hasKey(int key) const { return key >= 1 && key <= static_cast<int>(tiles.size()); }
  // The type of key (which must exist: a broken table stops the program).
  const std::string& tileType(int key) const;
  // A new tile of key at (x, y).
  TilePtr makeTile(int x, int y, int key) const;
  // True when the text is one of the table's tile types.
  bool knowsType(std::string_view value) const;

  // Sets the standard pictures of a mode: frames "%d/%d" and name cards
  // "%d/namecard%d" from the folder, the given sheets and cell picture;
  // `hasCard` tells which tiles have a name card (all when empty).
  void setStandardPictures(int folder, std::vector<std::string> sheets, std::string cellPicture,
                           std::function<bool(const mTile&)> hasCard = {});

  // The plain spawn rule: every new tile, and the one tile a new board
  // starts with (on a free cell), is made by `spawn`.
  void setPlainSpawn(std::function<TilePtr(int x, int y)> spawn);

  // A plain chain of length n: keys 1..n-1 deletable, mergeable, movable,
  // image k, partner k, next k + 1, score 2^k; the top n not mergeable.
  static std::vector<std::string> plainChain(int n);

  // --- lookup -----------------------------------------------------------------
  using Factory = std::function<std::unique_ptr<GameConf>()>;
  static bool registerTable(const std::string& name, Factory factory);
  // The table of "gamemode_%d", made on first use; nullptr when the mode has
  // none (mode 8).
  static GameConf* lookup(int mode);
  static GameConf* lookup(const std::string& name);
};

namespace gameconf_draw {
// The draws of the rule tables, all uniform on the process's random engine.
// A fair coin: a whole number from 0 to 1, true when it is 0.
bool coin();
// A whole number from lo to hi, both included.
int between(int lo, int hi);
// Places a tile made by `make` on a free cell of the board (a free-cell
// draw); returns it, or null when the board is full.
TilePtr placeOnFreeCell(mGrid& grid, const std::function<TilePtr(int, int)>& make);
}  // namespace gameconf_draw
