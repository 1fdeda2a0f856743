#pragma once
// The game-over orchestration a game scene binds (the swipe, tap-group and
// tap-converge scenes, when their enter transition ends): it counts the game
// over and opens the game-over dialog of the scene's game type over the
// scene, and wires the dialog back to the scene through GameOverHost:
//   use an item    EVT_TRIGGER_DAOJU_OUTSIDE with the item row on the bus,
//                  so the scene's item button of that item acts as if tapped;
//                  the dialog then closes itself
//   item ran out   the host's onDaojuRunOut(itemid); the dialog stays
//   replay         the dialog goes, then the host's onReplay("gameover_replay")
//
// Counters of the settings store: "pluginOnGameOver_timer" (every counted
// game over) and "GameOverCounter_<y>_<m>_<d>" for the local day on which the
// first game scene of the run bound the component (the same key for the rest
// of the run, past midnight too).

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"

class GameOverHost;

class pluginOnGameOver : public Component {
 public:
  static constexpr const char* kName = "pluginOnGameOver";
  static constexpr const char* kTimerKey = "pluginOnGameOver_timer";
  // The dialogs stand over everything the scene shows (board, heads-up).
  static constexpr int kDialogZOrder = 100;

  enum class Dialog { Nm, Normal };
  // uiGameOverNm for the normal, weekly-normal and princess types,
  // uiGameOverNormal for every other.
  static Dialog dialogFor(const std::string& gameType);
  // "GameOverCounter_%d_%d_%d" of a local date.
  static std::string dayCounterKey(int year, int month, int day);
  // The day key of this run, or empty before the first binding.
  static const std::string& dayKey();
  // Forgets the day key, as at the start of a run.
  static void resetDayKey();

  pluginOnGameOver();

  // countIt: the game had a valid step or an item use since it began or
  // since the last game over. maxTile: the largest tile, or null.
  void popupGameOverTip(bool countIt, TilePtr maxTile);

  const TilePtr& heldMaxTile() const { return maxTile_; }

 protected:
  std::vector<std::string> _exportedMethods() override { return {"popupGameOverTip"}; }
  void onBind_() override;

 private:
  GameOverHost* host_ = nullptr;
  TilePtr maxTile_;
};
