#pragma once
// The base of every play screen. Entered by name with the level
// configuration row in the option `conf`, it turns the row into the scene's
// level data, binds the plug-ins every game scene has, defines the hooks its
// subclasses fill in, wires the item buttons' events, the level menu, the
// leaderboard entry and the item run-out dialog, runs the unlock tests, and
// builds the heads-up around the board (setupUIAround and its variants).
//
// Plug-ins bound when the scene is made, in order: pluginGA, pluginAudio, the
// dialog queue (queueshow), the next-level label, the scene's own event
// component, pluginUM. When the enter transition has finished: the live rank
// label and pluginParticlePool. The next-level label, the rank label and the
// other screens the scene reaches come through GameSceneLinks.
//
// Scene-local events (on the scene's own event component, no payload):
// kvq::EVT_DAOJU_HIDE while an item's use mode runs, kvq::EVT_DAOJU_SHOW
// when it ends; the item bar, the settings button and the strip above the
// board with its score panel follow them.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/boards/mTile.h"
#include "app/model/rules/GameSceneRules.h"
#include "app/views/plugins/AnalyticsHost.h"
#include "app/views/plugins/GameOverHost.h"
#include "app/views/scenes/BaseScene.h"
#include "app/views/scenes/play/GameSceneLinks.h"

namespace engine {
class Label;
namespace ui {
class RichText;
}
}  // namespace engine
class GameConf;
class pluginParticlePool;
class GuankaiosConf;
class mGuanka;
class uiGrid;
class qvGestures;
class QVView;
namespace qv {
struct QvEvent;
}
namespace components {
class Event;
}

class GameBaseScene : public BaseScene, public AnalyticsHost, public GameOverHost {
 public:
  // Tag of the transparent button over the hidden item bar.
  static constexpr int kItemBarCoverTag = 257;
  static constexpr const char* kSettingsImage = "levelmenu/btn_shezhi";

  GameBaseScene();
  ~GameBaseScene() override;

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- AnalyticsHost ------------------------------------------------------------
  int gamemode() const override { return gamemode_; }
  std::shared_ptr<const GuankaiosConf> conf() const override { return conf_; }
  std::shared_ptr<mGuanka> guanka() const override { return guanka_; }
  long long score() const override { return score_; }
  std::string getGameType() const override = 0;
  std::string getGameTypeReadableName() const override;
  // --- GameOverHost: getGameType, onReplay, onDaojuRunOut and the mode ----------
  int getGamemode() const override { return gamemode_; }

  // --- hooks of the subclasses --------------------------------------------------
  virtual void createMGame() {}
  virtual void createUiGame() {}
  // The item buttons; null: no such button.
  virtual std::shared_ptr<QVView> createDaojuHM() { return nullptr; }
  virtual std::shared_ptr<QVView> createDaojuHDH() { return nullptr; }
  virtual std::shared_ptr<QVView> createDaojuJH() { return nullptr; }
  virtual void _enableTouchOrSwipeEvents(bool on) = 0;
  virtual bool _canReportScoreBeforeEnterRank() = 0;
  virtual bool _getGameConfigDaojuAllowed() { return true; }
  virtual void _testIfUnlockGodMode() {}
  // Reports the current score (the leaderboard entry's report, when the
  // scene reports before the leaderboard opens).
  virtual void reportScoreForRank() {}
  // Restart; the frame only records analytics.
  void onReplay(const std::string& reason = "") override;
  // Game over: the frame records the level's score event.
  virtual void onGameOver();
  virtual void onNewGame(bool isNew);
  // Leaves the scene; the frame does nothing.
  virtual void onBack() {}
  virtual void attemptToUseDaoju() {}

  // --- operations ---------------------------------------------------------------
  // The named heads-up part ("hdh": the tile-delete button), or null.
  QVView* getUI(const std::string& name) const;
  virtual void onDaojuClicked();
  virtual void onDaojuCancelled();
  virtual void onDaojuReallyUsed(long long itemId);
  // The in-level purchase of an item that ran out, as a child of the scene.
  void onDaojuRunOut(int itemId) override;
  void onRank();
  void _onShowLevelMenu();
  void _setCurScore(long long n);
  void _setBestScore(long long n);
  // True when a level was unlocked (and its celebration queued).
  bool _testIfUnlockNewMode(long long score);
  void unlockGodModeByIllustration();
  void tryUnlockEnding();
  void _playUnlockEffect();

  // --- heads-up -----------------------------------------------------------------
  void setupUIAround();
  void setupUIAroundHuanghou();
  void setupUIAroundYuyinger();
  void setupUIAroundHuangzi();
  void setupUIAroundLG();
  void setupUIAroundNewbie();

  // --- fields -------------------------------------------------------------------
  const nlohmann::json& confRow() const { return confJson_; }
  GameConf* gameconf = nullptr;
  std::shared_ptr<uiGrid> uigrid;
  TilePtr maxTile;
  engine::Label* lblscore = nullptr;
  engine::Label* lblbestscore = nullptr;
  // The rich-text line under the best score (next level or rank), or null.
  engine::ui::RichText* lblTip = nullptr;
  std::map<std::string, std::shared_ptr<engine::Node>> uichildren;
  // The item bar and the settings button, once built.
  engine::Node* itemBar() const { return itemBar_; }
  engine::Node* settingsButton() const { return settingsButton_; }
  components::Event* events() const { return events_; }

  GameSceneLinks::UnlockGuankaTip& unlockGuankaTip() { return *unlockTip_; }
  GameSceneLinks::RankTip& rankTip() { return *rankTip_; }

 protected:
  // A swipe detector of that size on the scene, its point `ap` at `at`,
  // telling `onSwipe` of every swipe; `handle` is its listener's handle.
  std::shared_ptr<qvGestures> addSwipeDetector(engine::Size size, engine::Vec2 ap, engine::Vec2 at,
                                               std::function<void(const qv::QvEvent&)> onSwipe, std::string& handle);
  // The board (uigrid) of rows x cols cells on the scene, its centre at half
  // the width and `centreHeight` of the height; each cell for which
  // `cellImage` names a picture gets that picture at `scale` under its tile.
  using CellImage = std::function<std::optional<std::string>(int row, int col)>;
  void addBoard(int rows, int cols, engine::Size cell, engine::Size border, float centreHeight, float scale,
                const CellImage& cellImage);
  void buildHud(gameSceneRules::HudVariant variant);
  // The strip above the board with its sceneries and score panel; the
  // cold palace's move panel instead.
  void _setupHudStrip(const gameSceneRules::HudPlan& plan);
  void _setupMovePanel();
  void _setupScoreArea(engine::Node* strip, bool gold);
  void _setupUIBottom_1(bool itemBar);
  void _setupDaojus(engine::Node* strip);
  // The item bar's buttons, each wired to the scene.
  std::vector<std::shared_ptr<engine::Node>> _itemBarButtons();
  // The bar slides out of sight (covered against taps) on EVT_DAOJU_HIDE and
  // back on EVT_DAOJU_SHOW.
  void _hideItemBarOnEvents(const std::shared_ptr<engine::Node>& row, engine::Node* strip);
  // The strip above the board (with its score panel) rises out of the
  // screen on EVT_DAOJU_HIDE, where the item's band comes down, and back on
  // EVT_DAOJU_SHOW.
  void _hideHudStripOnEvents(const std::shared_ptr<engine::Node>& strip);
  void _setupBottomMenu(engine::Node* strip);
  void wireDaojuButton(QVView& button);

  std::shared_ptr<const GuankaiosConf> conf_;
  nlohmann::json confJson_;
  int gamemode_ = -1;
  std::shared_ptr<mGuanka> guanka_;
  long long score_ = 0;
  std::map<std::string, std::shared_ptr<QVView>> _uis;
  components::Event* events_ = nullptr;
  std::shared_ptr<GameSceneLinks::UnlockGuankaTip> unlockTip_;
  std::shared_ptr<GameSceneLinks::RankTip> rankTip_;
  engine::Node* itemBar_ = nullptr;
  engine::Node* settingsButton_ = nullptr;
  std::vector<std::string> sceneHandles_;
  // The merge particles' pool while it is bound.
  pluginParticlePool* particlePool_ = nullptr;
};
