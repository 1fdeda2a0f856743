/*
 * A tap is handled as a chain of nested state changes. changeToState stores the state name and
 * then calls the entry action directly, so a first tap passes from Traverse to Wait4Merge, or back
 * to Idle, before onCellTouched returns. The flood fill puts its result in mergableSet, against
 * which the second tap is tested and from which takeGroupForMerge makes the product.
 * reserveBuffers has to run before the first tap, because the fill indexes visited_ without
 * growing it.
 */
#include "app/model/boards/mTapGroup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/components/behavior/StateMachine.h"
#include "app/utilities/qvLog.h"

namespace {

// The state name held in a std::any (a text from a generic caller, or one of
// the model's own names), as one of the model's own names; null otherwise.
const char* stateName(const std::any& state) {
  static const char* const names[] = {mTapGroup::States::Idle, mTapGroup::States::Traverse,
                                      mTapGroup::States::Wait4Merge, mTapGroup::States::Merging};
  std::string_view s;
  if (const auto* p = std::any_cast<const char*>(&state)) {
    // A null text has to stop here, since building a string_view from a null pointer is undefined.
    if (!*p) return nullptr;
    s = *p;
  } else if (const auto* str = std::any_cast<std::string>(&state)) {
    s = *str;
  } else {
    return nullptr;
  }
  // The result points into the static table, not into the caller's text, so it stays valid after
  // the std::any is gone.
  for (const char* n : names)
    if (s == n) return n;
  return nullptr;
}

// State names are compared by their text: the same name may sit at
// different addresses in different parts of the program.
bool is(const char* state, const char* name) { return state && std::strcmp(state, name) == 0; }

// Takes a plain bool or an object such as {"noCheckGameOver": true}. Another type, a missing key
// or a value such as 1 counts as false, so the game-over test still runs.
bool noCheckFlag(const std::any& data) {
  if (const auto* b = std::any_cast<bool>(&data)) return *b;
  if (const auto* j = std::any_cast<nlohmann::json>(&data)) {
    if (j->is_object()) {
      auto it = j->find("noCheckGameOver");
      return it != j->end() && it->is_boolean() && it->get<bool>();
    }
  }
  return false;
}

}  // namespace

void mTapGroup::bindStateMachine() {
  // The host's own onStateChanged must exist before the component binds, so
  // that the component's calls reach it.
  defineClassMember("onStateChanged", [this](qv::MethodArgs& args) -> std::any {
    const char* state = args.empty() ? nullptr : stateName(args[0]);
    if (!state) {
      qv::log::error("tap-group model - unknown state");
      return {};
    }
    onStateChanged(state, args.size() > 1 && noCheckFlag(args[1]));
    return {};
  });
  sm_ = dynamic_cast<components::StateMachine*>(addComponent(components::StateMachine::kName));
}

void mTapGroup::reserveBuffers() {
  const auto cells = static_cast<std::size_t>(rows * cols);
  // One mark per cell, row by row: with 5 columns the cell (2, 3) has index (2-1)*5 + (3-1) = 7.
  visited_.assign(cells, 0);
  mergableSet.reserve(cells);
  gone_.reserve(cells);
  columns_.reserve(static_cast<std::size_t>(cols));
}

const char* mTapGroup::curState() const {
  if (!sm_) return nullptr;
  return stateName(sm_->getCurState());
}

void mTapGroup::changeToState(const char* state, bool noCheckGameOver) {
  // The name is stored before the entry action runs, because that action may change the state
  // again. In the other order the outer Traverse would overwrite the Wait4Merge set inside it.
  if (sm_) sm_->setInitialState(std::any(state));
  onStateChanged(state, noCheckGameOver);
}

void mTapGroup::setInitialState(const char* state) {
  if (sm_) sm_->setInitialState(std::any(state));
}

void mTapGroup::run() {
  if (const char* s = curState()) onStateChanged(s, false);
}

void mTapGroup::onStateChanged(const char* state, bool noCheckGameOver) {
  if (is(state, States::Idle)) {
    enterIdle(noCheckGameOver);
  } else if (is(state, States::Traverse)) {
    if (xyClicked) {
      _traverseMergableSet(*xyClicked, mergableSet);
    } else {
      mergableSet.clear();
    }
    // An empty cell gives size 0 and a lone tile size 1. Neither is a group, so the tap ends in
    // Idle without a TRAVERSE event.
    if (mergableSet.size() <= 1) {
      changeToState(States::Idle);
      return;
    }
    TileEventRef p = TileEventRef::make();
    // The payload gets its own list of the shared tiles, so clearing mergableSet later does not
    // empty it.
    p->tiles.assign(mergableSet.begin(), mergableSet.end());
    _emit("TRAVERSE", p);
    _emit("onBatchDone");
    changeToState(States::Wait4Merge);
  } else if (is(state, States::Wait4Merge)) {
    xyClicked.reset();
  } else if (is(state, States::Merging)) {
    enterMerging();
  }
}

void mTapGroup::enterIdle(bool noCheckGameOver) {
  xyClicked.reset();
  mergableSet.clear();
  _emit("IDLE");
  _emit("onBatchDone");
  if (!noCheckGameOver) _checkIfGameOver();
}

void mTapGroup::onCellTouched(CellPoint pos) {
  xyClicked = pos;
  const char* state = curState();
  if (is(state, States::Wait4Merge)) {
    const TilePtr& t = grid->getCellContent(pos);
    // Compares the tile pointers, not the types: an equal tile that is not connected to the group
    // counts as outside.
    const bool inside = t && std::find(mergableSet.begin(), mergableSet.end(), t) != mergableSet.end();
    if (inside) {
      beforeMerging();
      changeToState(States::Merging);
    } else {
      _emit("cancelHighlight");
      _emit("onBatchDone");
      // xyClicked still holds this tap, so the tap that cancels one selection also starts the
      // next.
      changeToState(States::Traverse);
    }
    return;
  }
  // Idle (the only other state between calls).
  changeToState(States::Traverse);
}

void mTapGroup::_traverseMergableSet(CellPoint cell, std::vector<TilePtr>& out) {
  out.clear();
  std::fill(visited_.begin(), visited_.end(), 0);
  const TilePtr& origin = grid->getCellContent(cell);
  if (!origin) return;
  visit(cell.x, cell.y, origin.get(), out);
}

void mTapGroup::visit(int row, int col, const mTile* origin, std::vector<TilePtr>& out) {
  if (row < 1 || row > rows || col < 1 || col > cols) return;
  char& seen = visited_[static_cast<std::size_t>((row - 1) * cols + (col - 1))];
  if (seen) return;
  // Marked before the tile is tested and before the recursion, so two neighbours cannot call each
  // other endlessly and a cell that does not match is tested once.
  seen = 1;
  const TilePtr& t = grid->getCellContent({row, col});
  if (!mTile::canMerge(t.get(), origin)) return;
  out.push_back(t);
  visit(row - 1, col, origin, out);
  visit(row + 1, col, origin, out);
  visit(row, col - 1, origin, out);
  visit(row, col + 1, origin, out);
}

bool mTapGroup::_gameOver() const {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const mTile* t = grid->tileAt(r, c);
      if (!t) continue;
      // Looking right and down is enough: the pair with the left or upper neighbour was tested
      // from that neighbour's cell.
      if (c < cols && mTile::canMerge(t, grid->tileAt(r, c + 1))) return false;
      if (r < rows && mTile::canMerge(t, grid->tileAt(r + 1, c))) return false;
    }
  return true;
}

const std::string* mTapGroup::mergedType(const mTile& first) const {
  const int next = first.nextidx();
  if (!gameconf_->hasKey(next)) return nullptr;
  return &gameconf_->tileType(next);
}

// The tiles of `gone` must be off the board already, as holes are found by looking at the grid;
// their y still tells which columns to treat. With 4 rows and holes in rows 3 and 4, the tile of
// row 2 falls to 4 and that of row 1 to 3, then new tiles fill rows 1 and 2.
void mTapGroup::_fillHoles(const std::vector<TilePtr>& gone, TileEvent& p, bool copies) {
  columns_.clear();
  for (const auto& t : gone)
    if (std::find(columns_.begin(), columns_.end(), t->y) == columns_.end()) columns_.push_back(t->y);
  std::sort(columns_.begin(), columns_.end());
  for (int col : columns_) {
    int holes = 0;
    // Runs from the bottom up, so the cell a tile falls to has been vacated before the tile gets
    // there.
    for (int row = rows; row >= 1; --row) {
      if (!grid->tileAt(row, col)) {
        ++holes;
        continue;
      }
      if (holes == 0) continue;
      TilePtr t = grid->removeTile(CellPoint{row, col});
      t->x = row + holes;
      grid->insertTile(t);
      // Cloned after x has changed, so the copy carries the target row while `cells` keeps the row
      // it left.
      p.tiles.push_back(copies ? t->clone() : t);
      p.cells.push_back({row, col});
      p.entered.push_back(false);
    }
    for (int i = 1; i <= holes; ++i) {
      // Without a generator, or when it gives null, the cell stays empty and the payload gets no
      // entry for it.
      TilePtr t = gameconf_->newTile ? gameconf_->newTile(i, col, NewTileArgs{}) : nullptr;
      if (!t) continue;
      t->setPosition({i, col});
      p.tiles.push_back(copies ? t->clone() : t);
      // New tiles start stacked above the board: the one for row 1 comes from row 0, the one for
      // row 2 from row -1.
      p.cells.push_back({1 - i, col});
      p.entered.push_back(true);
      grid->insertTile(t);
    }
  }
}

TilePtr mTapGroup::takeGroupForMerge() {
  // The group's first tile stands for the whole group, and a type with no successor in the rule
  // table gives null.
  const std::string* type = mergableSet.empty() || !xyClicked ? nullptr : mergedType(*mergableSet.front());
  if (!type) {
    changeToState(States::Idle);
    return nullptr;
  }
  TilePtr made = mTile::create(xyClicked->x, xyClicked->y, *type);
  // The tiles leave the board but stay in mergableSet, where the caller can still read them.
  for (const auto& t : mergableSet) grid->removeTile(*t);
  return made;
}
