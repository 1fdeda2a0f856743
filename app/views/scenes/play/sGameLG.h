#pragma once
// The cold-palace scene of the swipe modes (every cold-palace mode but 7 and
// 11) on the frame: the model mGameLG counts the moves (swipes that moved or
// merged something), and its best is the fewest moves of a finished game
// (9999 while there is none). Nothing is saved between visits; no items, no
// collection, no unlock tests. The game ends in the cold-palace panel.

#include <memory>
#include <string>

#include "app/views/kit/qvGestures.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/coldPalace.h"

class SpritePool;
class mGameLG;
class uiGame;

class sGameLG : public GameBaseScene, public GameController {
 public:
  static constexpr const char* kMusic = coldPalace::kMusic;
  static constexpr const char* kCellImage = coldPalace::kCellImage;

  sGameLG();
  ~sGameLG() override;

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  void _enableTouchOrSwipeEvents(bool on) override;
  bool _canReportScoreBeforeEnterRank() override { return false; }
  bool _getGameConfigDaojuAllowed() override { return false; }
  void onReplay(const std::string& reason = "") override;
  void _onReplay();
  void onBack() override;

  void onSwipe(const qv::QvEvent& event);
  void onSwipe(const std::string& direction, std::optional<double> speed);

  // --- controller callbacks -------------------------------------------------------
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) override;
  void removeTile(engine::Node* sprite) override;
  void operationDone() override { pause = false; }
  void setCurScore(long long n) override { _setCurScore(n); }
  void setBestScore(long long n) override { _setBestScore(n); }
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void setMaxTile(const TilePtr&) override {}
  void onNewGame(bool) override {}
  void onGameOver(const TilePtr& tile) override;
  std::shared_ptr<engine::Node> createParticle() override;
  int controllerCols() const override { return cols; }
  GameConf* controllerGameconf() const override { return gameconf; }
  double controllerScale() const override { return scale; }

  int rows = 4;
  int cols = 4;
  double scale = 1.0;
  bool pause = false;
  std::shared_ptr<qvGestures> ges;
  std::shared_ptr<uiGame> uiGame_;
  std::shared_ptr<mGameLG> game;

 private:
  std::unique_ptr<SpritePool> pool_;
  std::string swipeHandle_;
  bool started_ = false;
};
