#pragma once
// The tap-group scene of mode 11 in weekly-skill games: as the weekly-normal
// one, and the item buttons count only the items carried into the game
// (`daojusWk`, kept in the level record); each use lowers its count and
// stores the map; a confirmed restart goes through the weekly skill item
// chooser.

#include <memory>

#include "app/views/scenes/daojusWk.h"
#include "app/views/scenes/sGameHedao10.h"

class uiBeforePlayWkSkill;

class sGameHedao10WkSkill : public sGameHedao10 {
 public:
  void afterCreate() override;
  std::string getGameType() const override;
  bool __canReportScoreBeforeEnterRank() override;
  void createMGame() override;
  std::shared_ptr<QVView> createDaojuHM() override;
  std::shared_ptr<QVView> createDaojuHDH() override;
  std::shared_ptr<QVView> createDaojuJH() override;
  void onDaojuReallyUsed(long long itemId) override;
  void _onReplay() override;

  daojusWk::Map daojusWk;
  uiBeforePlayWkSkill* chooser() const { return chooser_.lock().get(); }

 private:
  std::weak_ptr<uiBeforePlayWkSkill> chooser_;
};
