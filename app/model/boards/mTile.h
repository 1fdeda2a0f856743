#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/model/boards/gmutils.h"

// A board cell: `x` is the row (1 = top row), `y` the column (1 = leftmost),
// both counted from 1. Stored tile records use the same sense.
struct CellPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// The saved form of one tile: {x, y, value, mergedFrom, userdata}. Absent
// fields stay absent in the JSON text. `userdata` is held by reference: a
// record made by `mTile::serialize` shares the tile's own user-data record
// (the undo snapshot of an obstacle relies on that).
struct TileRecord {
  std::optional<int> x;
  std::optional<int> y;
  std::optional<std::string> value;
  std::optional<bool> mergedFrom;
  std::shared_ptr<nlohmann::json> userdata;

  // The stored JSON object (user data copied into the text).
  nlohmann::json toJson() const;
  // Reads a stored object. Fields of the wrong JSON type are taken as absent
  // (a row or column must be a whole number, the type a string); anything
  // that is not an object gives a record with every field absent.
  static TileRecord fromJson(const nlohmann::json& j);
};

class mTile;
using TilePtr = std::shared_ptr<mTile>;

// One tile on a board. Tiles are shared objects with a stable identity: the
// board holds them, model events hand them to listeners (the board view maps
// them to sprites) and the undo record keeps them. `uid()` names a tile in
// logs and JSON views; pointer identity is what the views compare.
//
// Derived tiles (the obstacle of the two-chain mode) may replace `oftype`,
// `isMovable` and the obstacle operations `isObstacle`, `onHit` and `dead`.
// The merge tests are static rules of this class and are not replaced.
class mTile {
 public:
  mTile(int x, int y, std::string value);
  virtual ~mTile() = default;
  mTile(const mTile&) = delete;
  mTile& operator=(const mTile&) = delete;

  // A new plain tile at (x, y) of the given type.
  static TilePtr create(int x, int y, std::string value);

  // Row and column of the tile's cell.
  int x;
  int y;
  // True when the tile was made by a merge during the move being carried out;
  // absent otherwise (the swipe models clear it at the start of each move).
  std::optional<bool> mergedFrom;
  // Length of the merge chain that made the tile (merge-combo plug-in); not saved.
  int combo = 0;
  // The count of a counted tile of mode 10; neither saved with the tile nor
  // copied by `clone` (mode 10's layout form carries it).
  std::optional<int> obscount;

  // The tile type text.
  const std::string& value() const { return value_; }
  void setValue(std::string value);

  // Per-tile data saved and loaded with the tile, or null. Shared, not copied,
  // by `clone` and `serialize`.
  const std::shared_ptr<nlohmann::json>& userdata() const { return userdata_; }
  void setUserdata(std::shared_ptr<nlohmann::json> data) { userdata_ = std::move(data); }

  // Readers of the type (see gmutils).
  int score() const { return gmutils::scoreOf(word_); }
  int nextidx() const { return gmutils::nextOf(word_); }
  int key() const { return gmutils::keyOf(word_); }
  int imgname() const { return gmutils::imgOf(word_); }
  int mergewith() const { return gmutils::partnerOf(word_); }
  bool mergable() const { return (flags_ & kMergeable) != 0; }
  bool deletable() const { return (flags_ & kDeletable) != 0; }
  // The movable flag of the type, unless a derived tile answers otherwise or
  // the tile has been pinned (pluginTileImmovable).
  bool movable() const { return !pinned_ && isMovable(); }

  // Merge tests. canMerge: both exist, both mergeable, a carries no merge
  // mark, and each key equals the other's partner. canTrulyMerge: the same
  // without the mark test (game-over tests).
  static bool canMerge(const mTile* a, const mTile* b) {
    return a && b && !a->mergedFrom.value_or(false) && canTrulyMerge(*a, *b);
  }
  static bool canTrulyMerge(const mTile& a, const mTile& b) {
    return a.mergable() && b.mergable() && a.key() == b.mergewith() && b.key() == a.mergewith();
  }

  CellPoint position() const { return {x, y}; }
  void setPosition(CellPoint p) {
    x = p.x;
    y = p.y;
  }
  bool positionEquals(CellPoint p) const { return x == p.x && y == p.y; }

  virtual std::string_view oftype() const { return "mTile"; }

  // Obstacles: tiles that lose a life when hit and leave the board when dead.
  virtual bool isObstacle() const { return false; }
  virtual void onHit() {}
  virtual bool dead() const { return false; }

  // One-line text for the log.
  std::string desc() const;

  // A new plain tile (also when called on a derived tile) with the cell, type,
  // merge mark, user data (shared) and combo copied.
  TilePtr clone() const;

  // The saved record of the tile; its user data is the tile's own record.
  TileRecord serialize() const;
  // Fills `out` like serialize, reusing its storage.
  void serializeInto(TileRecord& out) const;
  // Sets the fields from a record (absent ones become absent); true when the
  // record holds x, y and value.
  bool unserialize(const TileRecord& record);

  // A process-wide running number naming this tile object.
  std::uint64_t uid() const { return uid_; }
  // A JSON view for log lines: {uid, x, y, value}.
  nlohmann::json view() const;

  // Pins the tile so that `movable` answers false (pluginTileImmovable).
  void setPinned(bool pinned) { pinned_ = pinned; }

 protected:
  virtual bool isMovable() const { return (flags_ & kMovable) != 0; }

 private:
  static constexpr unsigned kDeletable = 1, kMergeable = 2, kMovable = 4;
  void parse();

  std::string value_;
  std::uint32_t word_ = 0;
  unsigned flags_ = 0;
  bool pinned_ = false;
  std::shared_ptr<nlohmann::json> userdata_;
  std::uint64_t uid_;
};

// A tile generator from saved data. It does nothing and nothing uses it; it
// is kept for the saved-data readers that may name it.
class mTileGenerator {
 public:
  void createBySerializedData(const nlohmann::json& data);
};
