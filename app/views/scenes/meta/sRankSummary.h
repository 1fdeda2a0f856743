#pragma once
// The leaderboard summary of one game type: a cell per mode that has a board
// of the type, showing the player's rank and score on it once the board has
// been fetched, or the fetch's error. Touching a fetched cell opens that
// board's detail. A help button, a back button to the main scene and the
// account panel at the foot.
//
// Entered by name with the options {gameType}. Every board is fetched afresh
// on entry (the cache is dropped) when its cell is first drawn. A ranked
// cell unlocks its mode once per visit (never when already unlocked).

#include <memory>
#include <string>
#include <vector>

#include "app/model/screens/mRankSummary.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/ui/TableView.h"

class sRankSummary : public BaseScene {
 public:
  static constexpr float kCellHeight = 300.f;

  sRankSummary();

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;

  // After a login or a nickname change: the screen is built again from the cache.
  void _onUserLogin();
  engine::Node* btnHoldon() const { return holder_.get(); }

  const std::string& gameType() const { return gameType_; }
  const std::vector<RankSummaryEntry>& entries() const { return entries_; }
  engine::ui::TableView* list() const { return list_.get(); }
  // A touch on the cell of an entry (what the list's touch handler calls).
  void onCellTouched(long idx);
  void onHelp();
  void onBack();

 private:
  void rebuild();
  engine::ui::TableViewCellPtr cellAt(engine::ui::TableView* table, long idx);
  void drawCell(engine::ui::TableViewCell* cell, const RankSummaryEntry& entry, const nlohmann::json& record);

  std::string gameType_;
  std::vector<RankSummaryEntry> entries_;
  engine::Node::Ptr holder_;
  std::shared_ptr<engine::ui::TableView> list_;
  mRankSummary::UnlockOnce unlocks_;
};
