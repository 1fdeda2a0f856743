#pragma once
// The swipe scene of weekly-skill games: as the weekly-normal scene, and the
// three item buttons count only the items the player carried into the game
// (`daojusWk`, kept in the level record). Each use lowers its carried count
// and saves the map; a confirmed restart goes through the weekly skill item
// chooser, whose choice becomes the new game's carried items. Dismissing the
// chooser leaves the game on screen as it was.

#include "app/model/rules/daojusWk.h"
#include "app/views/scenes/play/sGame.h"

class uiBeforePlayWkSkill;

class sGameWkSkill : public sGame {
 public:
  void afterCreate() override;
  std::string getGameType() const override;
  std::optional<std::string> getCellBackgroundImage(CellPoint cell) override;
  bool _canReportScoreBeforeEnterRank() override;
  void createMGame() override;
  std::shared_ptr<QVView> createDaojuHM() override;
  std::shared_ptr<QVView> createDaojuHDH() override;
  std::shared_ptr<QVView> createDaojuJH() override;
  void onDaojuReallyUsed(long long itemId) override;
  void _onReplay(const std::string& reason) override;

  daojusWk::Map daojusWk;
  // The chooser while it is open (tests).
  uiBeforePlayWkSkill* chooser() const { return chooser_.lock().get(); }

 private:
  std::weak_ptr<uiBeforePlayWkSkill> chooser_;
};
