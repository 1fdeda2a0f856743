#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "app/model/boards/mTapModel.h"

// The mechanics that the tap-converge models (mGame3 of mode 7 and its
// cold-palace variant mGameLGHuanghou) share: the four lines of a tap, the
// convergence of a line, the later rounds in which the merged tile absorbs
// its neighbours, the merge itself, the random tile and the game-over test.
//
// The order of the four lines. A tap on (r, c) looks along four lines, each
// listing its tiles nearest first, in this order:
//   - "l"  the row to the left    (r, c-1) .. (r, 1)
//   - "r"  the row to the right   (r, c+1) .. (r, cols)
//   - "u"  the column above       (r-1, c) .. (1, c)
//   - "d"  the column below       (r+1, c) .. (rows, c)
// This order holds for the whole tap: it chooses the nearest tiles of the
// first round, lets the merged tile absorb in later rounds, and converges the
// lines. So when nothing merges the nearest tile on the left takes the tapped
// cell (else the right one, then the one above, then the one below); the
// sources of a "merge" are listed in this order; and in the cold-palace
// variant the first of these with a partner decides which group merges.
class mTapConverge : public mTapModel {
 public:
  // The largest tile (by score) a merge has made in the current game, or none.
  TilePtr maxtile;

  // The board has no free cell.
  bool _gameOver() const { return !grid->cellsAvailable(); }

 protected:
  using mTapModel::mTapModel;

  static constexpr int kLines = 4;
  static constexpr char kLineDirs[kLines] = {'l', 'r', 'u', 'd'};

  struct Line {
    char dir = 0;
    std::vector<TilePtr> tiles;  // nearest first
    std::size_t head = 0;        // tiles before head have left the line
    bool hasTile() const { return head < tiles.size(); }
    const TilePtr& first() const { return tiles[head]; }
  };

  // What a round merges: the source tiles in their order, the lines whose
  // first tile is taken, and the type of the new tile.
  struct Merge {
    std::array<TilePtr, kLines + 1> sources;
    int count = 0;
    std::array<int, kLines> lines{};
    int lineCount = 0;
    const std::string* type = nullptr;
    std::string typeBuf;
    void clear() {
      for (int i = 0; i < count; ++i) sources[static_cast<std::size_t>(i)].reset();
      count = 0;
      lineCount = 0;
      type = nullptr;
    }
    void addFromLine(const TilePtr& t, int line) {
      sources[static_cast<std::size_t>(count++)] = t;
      lines[static_cast<std::size_t>(lineCount++)] = line;
    }
  };

  // The end of a tap ("stepDone", "onBatchDone"): the scene takes the next.
  void endTap();
  // Reserves the line buffers (call once the board exists).
  void reserveLines();
  // True when the cell is on the board.
  bool onBoard(CellPoint p) const { return grid->withinBounds(p); }
  // Builds the four lines of a tap on `tap`; false when all are empty.
  bool buildLines(CellPoint tap);
  // Runs the rounds of a tap on the built lines: each round merges what its
  // rule chooses, converges the four lines and ends with "onBatchDone".
  // True when a round merged or a tile moved.
  bool runRounds();
  // The lines of the tap that have a tile, in line order, as indexes into
  // `out`; gives how many. The first-round rules start from these.
  struct Nearest {
    std::array<int, kLines> lines{};
    int count = 0;
  };
  void nearestTiles(Nearest& out) const;
  // The first-round rule (the tapped cell is empty), asked only when two or
  // more lines have a tile: fills `m` and answers true when a group of the
  // nearest tiles `near` merges.
  virtual bool chooseFirstRound(const Nearest& near, Merge& m) = 0;
  const TilePtr& nearestTile(const Nearest& n, int k) const {
    return lines_[static_cast<std::size_t>(n.lines[static_cast<std::size_t>(k)])].first();
  }
  // The first round: nothing merges before two lines have a tile.
  bool firstRound(Merge& m);
  // The later-round rule: the tile on the tapped cell absorbs the first tile
  // of each line that can merge with it.
  bool chooseLaterRound(Merge& m);
  // The product of n tiles like `tile`, or null when they do not merge.
  const std::string* mergedType(const mTile& tile, int n, std::string& buf) const;
  // True when the rule table lets the two tiles join one group.
  bool joins(const mTile& a, const mTile& b) const;
  // Removes the sources, puts the new tile on the tapped cell, scores it
  // (_scoreMerge), raises `maxtile` and emits "merge".
  void _opMerge(Merge& m);
  virtual void _scoreMerge(const mTile&) {}
  // Lets the tiles of one line slide towards the tapped cell ("move" each);
  // true when a tile moved.
  bool _opsMove(Line& line);
  // Adds a random tile on a free cell ("newtile" with a copy), bounded by
  // the key of `maxtile`.
  void _addRandomCell();

  CellPoint tap_{};
  std::array<Line, kLines> lines_;
  Merge merge_;
};
