#pragma once
// What the two tap play scenes (sGameHuanghou, mode 7, and sGameHedao10,
// mode 11) share: the board of sprites behind the event batcher (TapBoard),
// the normal game type and its three item buttons, the handlers that both
// register alike, the replay, the way back and the exit, and the item
// button delegate's calls that name the board's sprites.
//
// The bodies stand in TapGameSceneImpl.h, which each scene's .cpp includes
// beside its explicit instantiation, as with DaojuDelegateOnModel.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/views/scenes/play/DaojuDelegateOnModel.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/TapBoard.h"

template <class Scene, class Model>
class TapGameScene : public GameBaseScene, public DaojuDelegateOnModel<Scene> {
 public:
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  std::shared_ptr<QVView> createDaojuHM() override;
  std::shared_ptr<QVView> createDaojuHDH() override;
  std::shared_ptr<QVView> createDaojuJH() override;
  void _enableTouchOrSwipeEvents(bool on) override { _touchEnabled = on; }
  bool _canReportScoreBeforeEnterRank() override { return true; }
  void reportScoreForRank() override;
  // Asks before a replay; a confirmed one runs _onReplay.
  void onReplay(const std::string& reason = "") override;
  virtual void _onReplay();
  void onBack() override;

  // --- item button delegate --------------------------------------------------------
  void traverse(const typename DaojuDelegate::TraverseFn& fn) override;
  engine::Sprite* getTileAt(CellPoint cell) const override { return board_.at(cell); }
  void resetTileAt(int x, int y) override;
  uiGrid* getUiGrid() const override { return uigrid.get(); }
  int gamemode() const override { return gamemode_; }
  bool hasOnDaojuRunOut() const override { return true; }
  void onDaojuRunOut(int itemId) override { GameBaseScene::onDaojuRunOut(itemId); }

  // --- fields -------------------------------------------------------------------
  int rows = 5;
  int cols = 5;
  double scale = 0.8;
  bool pause = false;
  bool _touchEnabled = false;
  bool anyValidOperation = false;
  std::shared_ptr<Model> game;
  TapBoard& board() { return board_; }

 protected:
  // The scene's own steps: after a confirmed replay has run, after the
  // replay has cleared the board, and as a started scene leaves (before the
  // game is saved).
  virtual void onReplayConfirmed() {}
  virtual void onReplayCleared() {}
  virtual void onLeaving() {}

  // A handler that calls the scene's fn while the scene is alive.
  void handle(const char* name, void (Scene::*fn)(const TapEvent&));
  // A handler that does fn and reports the event done at once.
  void reportNow(const char* name, std::function<void(Scene&, const TileEvent&)> fn);
  // The handlers both scenes register alike ("delete", "score", "bestscore",
  // "deltascore", "maxcat", "onBatchDone", "unnewtile"), each reporting at
  // once but "unnewtile", which reports when its sprite is gone.
  void registerSharedHandlers();
  // Closes a batch at each "onBatchDone" and subscribes the batcher to the
  // model's events, in the order given.
  void subscribe(std::span<const char* const> events);

  // After the game-over: the level's failure to the analytics, the end on
  // the bus, the score reported and the game saved.
  void recordGameOver();

  static std::string levelName(int mode);
  static void makeUsable(bool usable, int itemid);

  TapBoard board_;
  std::shared_ptr<GameSceneLinks::CharIllustrated> illustrated_;
  bool started_ = false;
};
