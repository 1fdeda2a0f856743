#pragma once
// Stands a replacement in for the opening-board or the new-tile function of
// a shared rule table and puts the table's own back. Whatever way the owner
// goes (the step left, the lesson restarted, the plug-in unbound, the scene
// gone), its destruction puts back every function still replaced, so a later
// game of the mode deals by the table's own rules.

#include "app/model/game/GameConf.h"

class RuleTableSwap {
 public:
  explicit RuleTableSwap(GameConf* table = nullptr) : table_(table) {}
  ~RuleTableSwap() { restoreAll(); }
  RuleTableSwap(const RuleTableSwap&) = delete;
  RuleTableSwap& operator=(const RuleTableSwap&) = delete;

  // Replacing twice keeps the table's own function from the first time.
  void replaceInitialState(GameConf::InitialStateFn fn);
  void replaceNewTile(GameConf::NewTileFn fn);
  void restoreInitialState();
  void restoreNewTile();
  void restoreAll();

  bool initialStateReplaced() const { return initialReplaced_; }
  bool newTileReplaced() const { return newTileReplaced_; }

 private:
  GameConf* table_;
  GameConf::InitialStateFn ownInitial_;
  GameConf::NewTileFn ownNewTile_;
  bool initialReplaced_ = false;
  bool newTileReplaced_ = false;
};
