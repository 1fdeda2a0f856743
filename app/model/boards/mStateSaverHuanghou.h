#pragma once

#include "app/model/boards/mStateSaver.h"

// The undo record of the tap-converge model (mode 7): the recorded events are
// split into batches at each "onBatchDone", the mark that ends one animation
// batch of a step. An "onBatchDone" before any recorded event of the step
// does nothing; the list may end with an empty batch.
class mStateSaverHuanghou : public mStateSaver {
 public:
  using mStateSaver::mStateSaver;
  void saveOp(std::string_view name, const TileEventRef& payload) override { saveOpBatched(name, payload); }
};
