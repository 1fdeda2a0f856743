#include "app/model/boards/mStateSaver.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "app/utilities/qvLog.h"

mStateSaver::mStateSaver(UndoHost& model) : mgame_(model) {}

namespace {

// Event names that records point at: each text is kept once, for the life of
// the process, so a record outlives any change of the listed names.
std::string_view lastingName(std::string_view name) {
  static auto* names = new std::deque<std::string>;
  for (const auto& n : *names)
    if (n == name) return n;
  return names->emplace_back(name);
}

}  // namespace

void mStateSaver::setValidOps(std::vector<std::string> names) {
  validOps_ = std::move(names);
  listed_.clear();
  for (auto& m : lengthsByFirst_) m = 0;
  for (const auto& n : validOps_) {
    listed_.push_back(lastingName(n));
    if (!n.empty()) lengthsByFirst_[static_cast<unsigned char>(n[0])] |= n.size() < 31 ? 1u << n.size() : 1u << 31;
  }
}

std::string_view mStateSaver::listedName(std::string_view name) const {
  if (name.empty()) return {};
  const std::uint32_t bit = name.size() < 31 ? 1u << name.size() : 1u << 31;
  if (!(lengthsByFirst_[static_cast<unsigned char>(name[0])] & bit)) return {};
  for (std::string_view n : listed_)
    if (n == name) return n;
  return {};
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
  mgame_.saveLayout(mem_.layout);
  mem_.hasScore = true;
  mem_.score = mgame_.undoScore();
  mem_.maxtile = mgame_.undoMaxTile();
  mem_.hasOps = false;
  mem_.ops.clear();
}

void mStateSaver::saveOp(std::string_view name, const TileEventRef& payload) {
  const std::string_view listed = listedName(name);
  if (listed.empty()) return;
  if (debug) qv::log::debug("mStateSaver::save op", name);
  if (!mem_.hasOps) {
    mem_.hasOps = true;
    mem_.ops.clear();
  }
  mem_.ops.ops.push_back(UndoOp{listed, payload});
}

void mStateSaver::saveOpBatched(std::string_view name, const TileEventRef& payload) {
  if (const std::string_view listed = listedName(name); !listed.empty()) {
    if (!mem_.hasOps) {
      mem_.hasOps = true;
      mem_.ops.clear();
    }
    if (mem_.ops.batchStarts.empty()) mem_.ops.batchStarts.push_back(0);
    mem_.ops.ops.push_back(UndoOp{listed, payload});
    qv::log::debug("mStateSaver::save op", name);
  }
  if (name == "onBatchDone" && mem_.hasOps) mem_.ops.batchStarts.push_back(mem_.ops.ops.size());
}

void mStateSaver::flush() {
  if (debug) qv::log::debug("mStateSaver::flush");
  std::swap(mem_, dsk_);
  // The old committed layout stays as storage for the next step's copy,
  // which overwrites it record by record; it no longer counts as a layout.
  std::vector<TileRecord> storage = std::move(mem_.layout.tiles);
  empty(mem_);
  mem_.layout.tiles = std::move(storage);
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
  mgame_.setScore(score);
  mgame_._updateMaxTile(maxtile);
  mgame_.loadLayout(layout);
  mgame_._undoOperations(ops);
  mgame_._undoDone();
  return true;
}
