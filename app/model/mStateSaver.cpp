/*
 * Keeps two records for undo: mem_ is being filled, dsk_ is the committed one. save takes the
 * model's layout, score and best tile and drops earlier operations, saveOp or saveOpBatched then
 * adds operations, and flush commits the record. undo hands the committed record back to the model
 * and does not empty it itself.
 */
#include "app/model/mStateSaver.h"

#include <algorithm>
#include <utility>

#include "app/utilities/qvLog.h"

mStateSaver::mStateSaver(UndoHost& model) : mgame_(model) {}

void mStateSaver::setValidOps(std::vector<std::string> names) {
  validOps_ = std::move(names);
  for (auto& m : lengthsByFirst_) m = 0;
  // Per first byte, bit n says that a valid name of length n exists; lengths from 31 up share the
  // top bit. A name "ab" sets bit 2 in the entry of 'a'.
  for (const auto& n : validOps_)
    if (!n.empty()) lengthsByFirst_[static_cast<unsigned char>(n[0])] |= n.size() < 31 ? 1u << n.size() : 1u << 31;
}

bool mStateSaver::isValidOp(std::string_view name) const {
  if (name.empty()) return false;
  const std::uint32_t bit = name.size() < 31 ? 1u << name.size() : 1u << 31;
  if (!(lengthsByFirst_[static_cast<unsigned char>(name[0])] & bit)) return false;
  // The mask only rules names out; a wrong name with a matching first byte and length still needs
  // the full search.
  return std::find(validOps_.begin(), validOps_.end(), name) != validOps_.end();
}

void mStateSaver::empty(Record& r) {
  r.hasLayout = false;
  r.layout.tiles.clear();
  r.layout.meta = nullptr;
  r.hasScore = false;
  r.score = 0;
  r.maxtile.reset();
  r.hasOps = false;
  r.ops.clear();
}

void mStateSaver::clearAll() {
  if (debug) qv::log::debug("mStateSaver::clear");
  empty(mem_);
  empty(dsk_);
}

void mStateSaver::save() {
  if (debug) qv::log::debug("mStateSaver::save");
  mem_.hasLayout = true;
  mgame_.__saveLayout(mem_.layout);
  mem_.hasScore = true;
  mem_.score = mgame_.undoScore();
  mem_.maxtile = mgame_.undoMaxTile();
  mem_.hasOps = false;
  mem_.ops.clear();
}

void mStateSaver::saveOp(std::string_view name, const TileEventRef& payload) {
  if (!isValidOp(name)) return;
  if (debug) qv::log::debug("mStateSaver::save op", name);
  if (!mem_.hasOps) {
    mem_.hasOps = true;
    mem_.ops.clear();
  }
  mem_.ops.ops.push_back(UndoOp{std::string(name), payload});
}

void mStateSaver::saveOpBatched(std::string_view name, const TileEventRef& payload) {
  if (isValidOp(name)) {
    if (!mem_.hasOps) {
      mem_.hasOps = true;
      mem_.ops.clear();
    }
    // The first batch starts at operation 0; later starts are added when a batch ends.
    if (mem_.ops.batchStarts.empty()) mem_.ops.batchStarts.push_back(0);
    mem_.ops.ops.push_back(UndoOp{std::string(name), payload});
    qv::log::debug("mStateSaver::save op", name);
  }
  // Checked outside the block above, so the batch closes even if this name is not a valid
  // operation. After three operations the starts are 0 and 3, and the last start can equal the
  // number of operations.
  if (name == "onBatchDone" && mem_.hasOps) mem_.ops.batchStarts.push_back(mem_.ops.ops.size());
}

void mStateSaver::flush() {
  if (debug) qv::log::debug("mStateSaver::flush");
  // The swap avoids copying the record; the formerly committed one lands in mem_ and is emptied.
  std::swap(mem_, dsk_);
  empty(mem_);
}

bool mStateSaver::undo() {
  if (!dsk_.hasLayout) {
    qv::log::warn("mStateSaver::undo - nothing committed");
    return false;
  }
  // Work on copies: the model's hooks may touch the records (a new game
  // empties them).
  const long long score = dsk_.hasScore ? dsk_.score : 0;
  const TilePtr maxtile = dsk_.maxtile;
  const SavedLayout layout = dsk_.layout;
  const UndoOps ops = dsk_.hasOps ? dsk_.ops : UndoOps{};
  mgame_.__setscore(score);
  mgame_.__updateMaxTile(maxtile);
  // The layout goes in before the operations are handed over, and __undoDone comes last.
  mgame_.__loadLayout(layout);
  mgame_.__undoOperations(ops);
  mgame_.__undoDone();
  return true;
}
