#pragma once
// The standard swipe scene (modes 0, 1, 3 and 4 in normal games) and the base
// of the other swipe scenes. It owns the mode's rule table, the swipe
// detector, the board widget with its cell backgrounds, the sprite pool of
// the tile sprites, the board animator and the model; it answers the
// animator as its controller and the item buttons as their delegate.
//
// Input is taken one swipe at a time: a swipe sets `pause` and goes to the
// model; the animator's next operationDone clears it. A swipe that comes
// while `pause` is set is dropped, never queued.

#include <memory>
#include <optional>
#include <string>

#include "app/model/boards/mGame.h"
#include "app/views/scenes/play/DaojuDelegateOnModel.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/GameController.h"

class SpritePool;
class qvGestures;
class uiGame;

class sGame;
extern template class DaojuDelegateOnModel<sGame>;

class sGame : public GameBaseScene, public GameController, public DaojuDelegateOnModel<sGame> {
 public:
  sGame();
  ~sGame() override;

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  void createMGame() override;
  void createUiGame() override;
  std::shared_ptr<QVView> createDaojuHM() override;
  std::shared_ptr<QVView> createDaojuHDH() override;
  std::shared_ptr<QVView> createDaojuJH() override;
  void _enableTouchOrSwipeEvents(bool on) override;
  bool _canReportScoreBeforeEnterRank() override { return true; }
  void reportScoreForRank() override;
  void onReplay(const std::string& reason = "") override;
  void onBack() override;
  void onDaojuReallyUsed(long long itemId) override;

  // Hooks for the subclasses.
  virtual std::optional<std::string> getCellBackgroundImage(CellPoint cell);
  virtual void _begin() {}
  // Where the board's centre stands, as a fraction of the scene's height.
  virtual float boardCentreHeight() const { return 0.45f; }
  virtual void _onReplay(const std::string& reason);
  // The lottery road of a restart from the game-over dialog.
  void _onReplayLottery(const std::string& reason, const std::shared_ptr<GameSceneLinks::ReplayLottery>& lottery);
  virtual bool _getGameConfigSupportLotteryOnReplay() const;

  // One swipe: {direction, speed} of the swipe detector.
  void onSwipe(const qv::QvEvent& event);
  void onSwipe(const std::string& direction, std::optional<double> speed);

  // --- controller callbacks -------------------------------------------------------
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) override;
  void removeTile(engine::Node* sprite) override;
  void operationDone() override { pause = false; }
  void setCurScore(long long n) override { _setCurScore(n); }
  void setBestScore(long long n) override;
  void onNewTile(const TilePtr& tile, engine::Sprite* sprite) override;
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void onMergeDone(const TilePtr& merged, engine::Sprite* sprite) override;
  void onValidOperation() override;
  void setMaxTile(const TilePtr& tile) override { maxTile = tile; }
  void onNewGame(bool isNew) override { GameBaseScene::onNewGame(isNew); }
  void onGameOver(const TilePtr& tile) override;
  std::shared_ptr<engine::Node> createParticle() override;
  int controllerCols() const override { return cols; }
  GameConf* controllerGameconf() const override { return gameconf; }
  double controllerScale() const override { return scale; }

  // --- item button delegate --------------------------------------------------------
  void traverse(const TraverseFn& fn) override;
  engine::Sprite* getTileAt(CellPoint cell) const override;
  void resetTileAt(int x, int y) override;
  uiGrid* getUiGrid() const override { return uigrid.get(); }
  int gamemode() const override { return gamemode_; }
  bool hasOnDaojuRunOut() const override { return true; }
  void onDaojuRunOut(int itemId) override { GameBaseScene::onDaojuRunOut(itemId); }

  // --- fields -------------------------------------------------------------------
  int rows = 4;
  int cols = 4;
  double scale = 1.0;
  bool pause = false;
  bool anyValidOperation = false;
  std::shared_ptr<qvGestures> ges;
  std::shared_ptr<uiGame> uiGame_;
  std::shared_ptr<mGame> game;
  SpritePool* pool() const { return pool_.get(); }

  // A pooled sprite showing the frame; where the package lacks the frame, the
  // sprite shows the labelled square of its name instead.

 protected:
  // Makes `uiGame_` an animator of that kind on the board, with this scene
  // as its controller (createUiGame of the scene and its mode scenes).
  template <class Animator>
  void createUiGameOf() {
    auto animator = Animator::create();
    animator->setUiGrid(uigrid.get());
    animator->setController(this);
    animator->setTileScale(scale);
    uiGame_ = animator;
  }
  // What a swipe scene on this frame builds differently (the prince's scene):
  // the board's geometry, the game-over road's plug-ins, the heads-up.
  virtual gameSceneRules::BoardGeometry boardGeometry() const;
  virtual void bindGameOverRoad();
  // Binds what goes onto the scene once the model exists and builds the
  // heads-up around the board (the standard heads-up here).
  virtual void setupHud() { setupUIAround(); }

  // The game over road's last step: the first game-over guide, or the
  // game-over dialog.
  virtual void popupGameOverTip();
  // A new game on the board (a lottery's reset when `opts` says so), the
  // items usable again as at a game's start.
  void _restart(const std::string& reason, const std::optional<mGame::ResetOpts>& opts = std::nullopt);
  // The board's characters fly into the lottery box, which then gets their tiles.
  void _gatherCharsInto(const std::shared_ptr<GameSceneLinks::ReplayLottery>& box);

  std::unique_ptr<SpritePool> pool_;
  std::shared_ptr<GameSceneLinks::CharIllustrated> illustrated_;
  std::shared_ptr<GameSceneLinks::GameOverGuide> gameOverGuide_;
  std::string swipeHandle_;
  // The replay lottery while it stands over the board.
  std::shared_ptr<GameSceneLinks::ReplayLottery> lottery_;
  bool started_ = false;
};
