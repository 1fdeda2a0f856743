/*
 * Pulls tiles towards a tapped cell along the lines that meet there. buildLines collects the tiles
 * once per tap, then runRounds alternates a merge into the tapped cell with a slide of what
 * remains, until no merge is found. The lines are not rebuilt between rounds: merged tiles are
 * skipped by advancing each line's head, and slides keep the order within a line.
 */
#include "app/model/boards/mTapConverge.h"

#include <algorithm>

void mTapConverge::reserveLines() {
  const auto n = static_cast<std::size_t>(std::max(rows, cols));
  for (int i = 0; i < kLines; ++i) {
    lines_[static_cast<std::size_t>(i)].dir = kLineDirs[i];
    lines_[static_cast<std::size_t>(i)].tiles.reserve(n);
  }
}

// Each line lists its tiles from the nearest to the tap outwards, skipping empty cells; the tapped
// cell itself belongs to none.
bool mTapConverge::buildLines(CellPoint tap) {
  tap_ = tap;
  bool any = false;
  for (auto& line : lines_) {
    line.tiles.clear();
    line.head = 0;
    int dr = 0, dc = 0;
    switch (line.dir) {
      case 'l': dc = -1; break;
      case 'r': dc = 1; break;
      case 'u': dr = -1; break;
      default: dr = 1; break;
    }
    for (CellPoint p{tap.x + dr, tap.y + dc}; grid->withinBounds(p); p = {p.x + dr, p.y + dc})
      if (const TilePtr& t = grid->getCellContent(p)) line.tiles.push_back(t);
    any = any || !line.tiles.empty();
  }
  return any;
}

// The round that finds no merge still slides the tiles and ends its batch, so two merging rounds
// send "onBatchDone" three times.
bool mTapConverge::runRounds() {
  bool changed = false;
  bool merged = true;
  while (merged) {
    merged = false;
    merge_.clear();
    // The tapped cell is empty until the first merge puts its product there; from then on that
    // product is the centre of each later choice.
    const bool chosen = grid->cellAvailable(tap_) ? firstRound(merge_) : chooseLaterRound(merge_);
    if (chosen) {
      _opMerge(merge_);
      merged = true;
      changed = true;
    }
    for (auto& line : lines_)
      if (_opsMove(line)) changed = true;
    _emit("onBatchDone");
  }
  merge_.clear();
  return changed;
}

// The result points into buf, so it is valid only while the caller's buffer lives. Null means
// there is no rule or no product.
const std::string* mTapConverge::mergedType(const mTile& tile, int n, std::string& buf) const {
  if (!gameconf_->getMerged) return nullptr;
  auto t = gameconf_->getMerged(tile, n);
  if (!t) return nullptr;
  buf = std::move(*t);
  return &buf;
}

bool mTapConverge::joins(const mTile& a, const mTile& b) const {
  return gameconf_->canMerge && gameconf_->canMerge(a, b);
}

bool mTapConverge::chooseLaterRound(Merge& m) {
  const TilePtr& centre = grid->getCellContent(tap_);
  if (!centre) return false;
  m.sources[0] = centre;
  m.count = 1;
  for (int i = 0; i < kLines; ++i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.hasTile() && joins(*centre, *line.first())) m.addFromLine(line.first(), i);
  }
  // A count of 1 is the centre alone, with no neighbour to join.
  if (m.count < 2) {
    m.clear();
    return false;
  }
  m.type = mergedType(*centre, m.count, m.typeBuf);
  if (!m.type) {
    // The product would lie past the chain's end: the tiles stay, no more rounds.
    m.clear();
    return false;
  }
  return true;
}

void mTapConverge::_opMerge(Merge& m) {
  // Must precede the slide, or _opsMove would handle tiles that have already left the board.
  for (int i = 0; i < m.lineCount; ++i) ++lines_[static_cast<std::size_t>(m.lines[static_cast<std::size_t>(i)])].head;
  // The sources go first: in later rounds the centre stands on the tapped cell, and insertTile
  // would refuse the product.
  for (int i = 0; i < m.count; ++i) grid->removeTile(*m.sources[static_cast<std::size_t>(i)]);
  TilePtr made = mTile::create(tap_.x, tap_.y, *m.type);
  grid->insertTile(made);
  _scoreMerge(*made);
  if (!maxtile || maxtile->score() < made->score()) maxtile = made;
  TileEventRef p = TileEventRef::make();
  for (int i = 0; i < m.count; ++i) p->tiles.push_back(m.sources[static_cast<std::size_t>(i)]->clone());
  p->tile = made->clone();
  p->tile2 = maxtile->clone();
  _emit("merge", p);
}

bool mTapConverge::_opsMove(Line& line) {
  int dr = 0, dc = 0;  // one step towards the tapped cell
  switch (line.dir) {
    case 'l': dc = 1; break;
    case 'r': dc = -1; break;
    case 'u': dr = 1; break;
    default: dr = -1; break;
  }
  bool moved = false;
  // Nearest tiles go first, so those behind can close up on them. A tile that cannot move stays
  // and blocks the ones further out.
  for (std::size_t i = line.head; i < line.tiles.size(); ++i) {
    const TilePtr& t = line.tiles[i];
    if (!t->movable()) continue;
    const CellPoint from = t->position();
    CellPoint dest = from;
    for (;;) {
      const CellPoint next{dest.x + dr, dest.y + dc};
      if (!grid->withinBounds(next) || !grid->cellAvailable(next)) break;
      dest = next;
      // Without this stop a tile would run through an empty tapped cell into the opposite line.
      // For a tap on column 2, a tile from column 5 ends on 2, or on 3 when 2 is taken.
      if (dest == tap_) break;
    }
    if (dest == from) continue;
    TilePtr keep = grid->removeTile(from);
    keep->setPosition(dest);
    grid->insertTile(keep);
    _emit("move", tile_event::moved(keep->clone(), from));
    moved = true;
  }
  return moved;
}

void mTapConverge::_addRandomCell() {
  if (!grid->cellsAvailable() || !gameconf_->newTile) return;
  // The key of the largest tile so far goes to the tile rule as its bound, 0 when there is none.
  const int bound = maxtile ? maxtile->key() : 0;
  auto cell = grid->randomAvailableCell();
  if (!cell) return;
  TilePtr t = gameconf_->newTile(cell->x, cell->y, NewTileArgs{nullptr, bound});
  if (!t || !grid->insertTile(t)) return;
  _emit("newtile", tilePayload(t->clone()));
}

void mTapConverge::endTap() {
  _emit("stepDone");
  _emit("onBatchDone");
}

bool mTapConverge::firstRound(Merge& m) {
  Nearest near;
  nearestTiles(near);
  return near.count >= 2 && chooseFirstRound(near, m);
}

void mTapConverge::nearestTiles(Nearest& out) const {
  out.count = 0;
  for (int i = 0; i < kLines; ++i)
    if (lines_[static_cast<std::size_t>(i)].hasTile()) out.lines[static_cast<std::size_t>(out.count++)] = i;
}
