#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/boards/SavedGame.h"
#include "app/model/boards/TileEvent.h"

// One recorded event: its name and its payload (held by reference). The name
// is one of the saver's listed names, kept for the life of the process.
struct UndoOp {
  std::string_view name;
  TileEventRef payload;
};

// The recorded events of one step, in emission order. The batch variants
// also mark where each batch begins (`batchStarts`; the last batch may be
// empty); the plain record keeps no batches.
struct UndoOps {
  std::vector<UndoOp> ops;
  std::vector<std::size_t> batchStarts;

  std::size_t batchCount() const { return batchStarts.size(); }
  // [first, last) of batch i in `ops`.
  std::size_t batchBegin(std::size_t i) const { return batchStarts[i]; }
  std::size_t batchEnd(std::size_t i) const { return i + 1 < batchStarts.size() ? batchStarts[i + 1] : ops.size(); }
  void clear() {
    ops.clear();
    batchStarts.clear();
  }
};

// What an undo record needs of its model.
class UndoHost {
 public:
  virtual ~UndoHost() = default;
  // The model's score and largest-score tile (the tile itself, or null).
  virtual long long undoScore() const = 0;
  virtual TilePtr undoMaxTile() const = 0;
  // The model's layout hooks (once named __saveLayout, __loadLayout and
  // __setscore).
  virtual void saveLayout(SavedLayout& out) = 0;
  virtual void loadLayout(const SavedLayout& layout) = 0;
  virtual void setScore(long long n) = 0;
  virtual void _updateMaxTile(const TilePtr& tile) = 0;
  // Replays the recorded events of the undone step, then ends the undo.
  virtual void _undoOperations(const UndoOps& ops) = 0;
  virtual void _undoDone() = 0;
};

// The one-step undo record of a model. `save` opens a pending copy of the
// model's state (layout, score, largest tile) before a step; the step's
// events of the chosen names are appended to it; `flush` makes it the
// committed copy when the step was a valid operation; `undo` restores the
// committed copy and replays its events backwards. Nothing is stored on disk.
class mStateSaver {
 public:
  struct Record {
    bool hasLayout = false;
    SavedLayout layout;
    bool hasScore = false;
    long long score = 0;
    TilePtr maxtile;
    bool hasOps = false;
    UndoOps ops;
  };

  explicit mStateSaver(UndoHost& model);
  virtual ~mStateSaver() = default;

  // The names of the events to record.
  void setValidOps(std::vector<std::string> names);
  const std::vector<std::string>& validOps() const { return validOps_; }

  // Empties both records.
  void clearAll();
  // Opens the pending record of a step (drops events recorded before).
  void save();
  // Offered every event the model emits; records it when its name is listed.
  virtual void saveOp(std::string_view name, const TileEventRef& payload);
  // The pending record becomes the committed one; the pending one is emptied.
  void flush();
  // Restores the committed record in the model and replays its events. False
  // (and nothing happens) when no step has been committed.
  bool undo();

  bool hasCommitted() const { return dsk_.hasLayout; }
  const Record& pending() const { return mem_; }
  const Record& committed() const { return dsk_; }

  // Writes "mStateSaver::..." trace lines when on (off in the product).
  static inline bool debug = false;

  // True when events of this name are recorded.
  bool isValidOp(std::string_view name) const { return !listedName(name).empty(); }

 protected:
  // saveOp of the batch variants: batches split at each "onBatchDone".
  void saveOpBatched(std::string_view name, const TileEventRef& payload);

  // The listed name equal to `name` (its lasting copy), or an empty view.
  std::string_view listedName(std::string_view name) const;

  UndoHost& mgame_;
  std::vector<std::string> validOps_;
  // Lasting copies of validOps_, which recorded events point at.
  std::vector<std::string_view> listed_;
  // Lengths (as bits) of the listed names by first letter: most names that
  // are not listed are turned away without a text comparison.
  std::uint32_t lengthsByFirst_[256] = {};
  Record mem_;
  Record dsk_;

 private:
  static void empty(Record& r);
};
