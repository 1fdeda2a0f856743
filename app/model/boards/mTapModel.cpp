/*
 * Board, score and saved-game changes of the tap models meet here, around the grid, the two scores
 * and an undo record that may be absent. bindEventsAndRules creates the grid, so it comes before
 * the calls that touch the board. The item steps call save() on the undo record before they change
 * the grid, then report through _emit, which hands one payload object to both the record and the
 * listeners. Replay goes through _pureEmit, so that undoing is not itself recorded.
 */
#include "app/model/boards/mTapModel.h"

#include <cstdlib>

#include "app/components/behavior/Event.h"
#include "app/model/boards/SavedGame.h"
#include "app/model/player/mGuanka.h"
#include "app/utilities/qvLog.h"

mTapModel::mTapModel(std::shared_ptr<mGuanka> g, int rows_, int cols_, std::string type)
    : mBoardModel(std::move(g), rows_, cols_, std::move(type)) {}

mTapModel::~mTapModel() = default;

void mTapModel::bindEventsAndRules() {
  mBoardModel::bindEventsAndRules("tap model");
  grid = std::make_unique<mGrid>(rows, cols);
}

void mTapModel::bindPersistenceAndMaxTile() {
  bindPersistence();
  bindMaxTileRecord();
}

void mTapModel::keepSavedGameAndUndo(std::unique_ptr<mStateSaver> record) {
  static const std::vector<std::string> recorded = {"move", "merge", "newtile", "delete", "switch"};
  bindPersistenceAndMaxTile();
  stateSaver_ = std::move(record);
  stateSaver_->setValidOps(recorded);
  // A cell holds at most one tile, so this room is enough for a full board.
  saveBuf_.layout.tiles.reserve(static_cast<std::size_t>(rows * cols));
}

void mTapModel::saveGame() {
  buildSavedGame(saveBuf_);
  _setSavedGameData(&saveBuf_);
}

long long mTapModel::storedNumber(const nlohmann::json& saved, const char* key) {
  auto it = saved.find(key);
  if (it == saved.end()) return 0;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_float()) {
    // The range test comes before the cast, because converting a double that does not fit is
    // undefined; NaN fails it too and ends as 0. A fraction is cut towards zero, so 12.7 gives 12.
    const double d = it->get<double>();
    if (d >= -9e15 && d <= 9e15) return static_cast<long long>(d);
  }
  return 0;
}

// --- events -----------------------------------------------------------------------

void mTapModel::_emit(std::string_view name, const TileEventRef& payload) {
  TileEventRef p = payload ? payload : TileEventRef::make();
  // Written into the caller's own payload, so a payload emitted again shows the later name to
  // whoever still holds it.
  p->name = name;
  if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("emit", name);
  // Recorded before it is dispatched, so events that a handler emits in turn come after this one
  // in the record.
  if (stateSaver_) stateSaver_->saveOp(name, p);
  if (events_) events_->dispatchEventPayload(name, std::any(p));
}

void mTapModel::_pureEmit(std::string_view name, const TileEventRef& payload) {
  TileEventRef p = payload ? payload : TileEventRef::make();
  p->name = name;
  if (events_) events_->dispatchEventPayload(name, std::any(p));
}

// --- helpers ----------------------------------------------------------------------

TileEventRef mTapModel::numberPayload(long long n) {
  TileEventRef p = TileEventRef::make();
  p->number = n;
  return p;
}

TileEventRef mTapModel::tilePayload(TilePtr t) {
  TileEventRef p = TileEventRef::make();
  p->tile = std::move(t);
  return p;
}

void mTapModel::emitScoreChange(long long delta, const mTile& tile) {
  score += delta;
  _emit("score", numberPayload(score));
  // A negative delta lowers the score but leaves the best alone. With score 90 and best 100, a
  // delta of 20 makes both 110; "bestscore" is emitted in either case.
  if (score > bestscore) bestscore = score;
  _emit("bestscore", numberPayload(bestscore));
  TileEventRef d = numberPayload(delta);
  d->tile = tile.clone();
  _emit("deltascore", d);
}

void mTapModel::replayBatches(const UndoOps& ops) {
  std::string un;
  // The index is tested before it is lowered, which keeps the unsigned count from wrapping: 3
  // batches give 2, 1, 0, and no batches give no round.
  for (std::size_t b = ops.batchCount(); b-- > 0;) {
    for (std::size_t i = ops.batchEnd(b); i-- > ops.batchBegin(b);) {
      const UndoOp& op = ops.ops[i];
      un.assign("un");
      un += op.name;
      if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("undo", un);
      _pureEmit(un, op.payload);
    }
    _pureEmit("onBatchDone", TileEventRef());
  }
}

void mTapModel::clearBoard() {
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("delete", tilePayload(t));
  });
  // Cleared after the walk, so the grid is not emptied while it is being traversed.
  grid->clear();
}

void mTapModel::startColdPalaceBoard() {
  grid->clear();
  bestscore = guanka->hisBestScoreLg;
  _emit("bestscore", numberPayload(bestscore));
  score = 0;
  _emit("score", numberPayload(0));
  if (gameconf_->initialState) gameconf_->initialState(*grid);
}

// Needs an undo record, as stateSaver_ is used without a null test. The batch is left open: no
// "onBatchDone" is emitted here.
TilePtr mTapModel::takeOffTile(CellPoint pos) {
  TilePtr t = grid->getCellContent(pos);
  if (!t) return t;
  // Saved while the tile and its score still count, so undo can return to that state.
  stateSaver_->save();
  grid->removeTile(pos);
  _emit("delete", tilePayload(t));
  emitScoreChange(-static_cast<long long>(t->score()), *t);
  return t;
}

void mTapModel::buildSavedGame(SavedGame& out) const {
  out.bestscore = bestscore;
  out.curscore = score;
  out.layout.meta = nullptr;
  grid->serializeInto(out.layout.tiles);
  out.maxtile.reset();
}

bool mTapModel::placeStoredLayout(const nlohmann::json& layout) {
  grid->clear();
  SavedLayout stored;
  bool ok = SavedLayout::fromJson(layout, stored) && !stored.meta.is_object();
  if (ok) {
    for (const auto& rec : stored.tiles) {
      auto tile = mTile::create(0, 0, "");
      // The tests run in this order so that a tile reaches the grid after its record has been read
      // in full and its type is known.
      if (!tile->unserialize(rec) || !gameconf_->knowsType(tile->value()) || !grid->insertTile(tile)) {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    qv::log::debug("PANIC");
    keepRefusedLayout(layout);
    // Takes off the tiles that were placed before the bad record was met.
    grid->clear();
  }
  return ok;
}

void mTapModel::dropSavedLayout() {
  auto saved = _getSavedGameData();
  if (!saved || !saved->is_object()) {
    _setSavedGameData(nullptr);
    return;
  }
  SavedGame rec;
  auto num = [&](const char* k) -> long long {
    auto it = saved->find(k);
    return (it != saved->end() && it->is_number()) ? it->get<long long>() : 0;
  };
  rec.bestscore = num("bestscore");
  rec.curscore = 0;
  rec.layoutDropped = true;
  _setSavedGameData(&rec);
}

void mTapModel::swapTiles(CellPoint a, CellPoint b, const char* refusal) {
  TilePtr ta = grid->getCellContent(a), tb = grid->getCellContent(b);
  // Refused before save() is called, so a failed swap leaves no undo step behind.
  if (!ta || !tb || a == b) {
    qv::log::warn(refusal);
    return;
  }
  if (stateSaver_) stateSaver_->save();
  grid->swapTiles(a, b);
  TileEventRef p = TileEventRef::make();
  p->tile = ta->clone();
  p->tile2 = tb->clone();
  _emit("switch", p);
  _emit("onBatchDone");
  // Flushed after "onBatchDone", so the switch and the end of its batch belong to the same step.
  if (stateSaver_) stateSaver_->flush();
}

void mTapModel::saveTileLayout(SavedLayout& out) const {
  out.meta = nullptr;
  grid->serializeInto(out.tiles);
}

// Unlike placeStoredLayout, this does not ask the rule table about types and does not stop at a
// record that fails.
void mTapModel::loadTileLayout(const SavedLayout& layout) {
  grid->clear();
  for (const auto& rec : layout.tiles) {
    auto t = mTile::create(0, 0, "");
    if (t->unserialize(rec)) grid->insertTile(t);
  }
}

// Leaves bestscore as it is and emits no "deltascore".
void mTapModel::setScoreAndEmit(long long n) {
  score = n;
  _emit("score", numberPayload(n));
}
