/*
 * Saves a rule table's own function on the first replacement and moves it back on restore,
 * separately for the two functions; with no table the calls do nothing.
 */
#include "app/model/boards/RuleTableSwap.h"

void RuleTableSwap::replaceInitialState(GameConf::InitialStateFn fn) {
  if (!table_) return;
  // The flag decides, not ownInitial_, so a table function that was itself empty is still put back
  // as empty.
  if (!initialReplaced_) ownInitial_ = table_->initialState;
  initialReplaced_ = true;
  table_->initialState = std::move(fn);
}

void RuleTableSwap::replaceNewTile(GameConf::NewTileFn fn) {
  if (!table_) return;
  if (!newTileReplaced_) ownNewTile_ = table_->newTile;
  newTileReplaced_ = true;
  table_->newTile = std::move(fn);
}

void RuleTableSwap::restoreInitialState() {
  if (!table_ || !initialReplaced_) return;
  table_->initialState = std::move(ownInitial_);
  ownInitial_ = {};
  initialReplaced_ = false;
}

void RuleTableSwap::restoreNewTile() {
  if (!table_ || !newTileReplaced_) return;
  table_->newTile = std::move(ownNewTile_);
  ownNewTile_ = {};
  newTileReplaced_ = false;
}

void RuleTableSwap::restoreAll() {
  restoreInitialState();
  restoreNewTile();
}
