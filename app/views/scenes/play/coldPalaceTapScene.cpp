/*
 * Drives a cold-palace tap game from entry to exit, leaving the board, the model and the first
 * batch to the derived scene's virtual steps. A tap passes the gate in onCellTouched, closes it by
 * setting pause, and reaches the model; the model's events come back through the batcher to the
 * registered handlers. score_ serves as the number of moves wherever the finished game is
 * reported. The entry order matters: the rule table feeds the board, and the handlers must stand
 * before the model speaks.
 */
#include "app/views/scenes/play/coldPalaceTapScene.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mBoardModel.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/coldPalace.h"
#include "engine/Director.h"

std::string coldPalaceTapScene::getGameType() const { return kvq::GAMETYPE_LENGGONG; }

void coldPalaceTapScene::afterCreate() {
  GameBaseScene::afterCreate();
  if (conf_) umeng::lgGameEnter(conf_->ename());
}

void coldPalaceTapScene::onEnterTransitionDidFinish() {
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  gameconf = GameConf::lookup(gamemode_);
  // Returning here leaves started_ false, so onExit later has no board to release and no music to
  // stop.
  if (!gameconf) {
    qv::log::error("cold-palace tap scene - no rule table for the mode", gamemode_);
    return;
  }
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  // No loading screen comes before a cold-palace game.
  coldPalace::loadSheets(*gameconf);
  // The board comes after the sizes and the sheets because createGrid reads rows, cols, scale and
  // gameconf. The model follows, since registerHandlers subscribes to it.
  buildBoard();
  createMGame();
  registerHandlers();
  setupUIAroundLG();
  pause = false;
  maxTile = nullptr;
  board_.bridge->clear();
  started_ = true;
  // The first batch goes out only now, with the handlers registered and the gate open; begun
  // earlier, its events would find no one to draw them.
  beginGame();
  GameBaseScene::onNewGame(true);
  if (auto* audio = component<pluginAudio>()) audio->playMusic(jxUtils::backgroundMusic(coldPalace::kMusic));
}

void coldPalaceTapScene::createGrid(double buttonHeight) {
  const tapSceneRules::Geometry g{rows, cols, scale, 40};
  // The grid belongs to the scene, so its touch callback holds the scene weakly to avoid a cycle.
  std::weak_ptr<coldPalaceTapScene> weak = std::static_pointer_cast<coldPalaceTapScene>(shared_from_this());
  uigrid = TapBoard::createGrid(g, buttonHeight, [weak](CellPoint cell) {
    if (auto self = weak.lock()) self->onCellTouched(cell);
  });
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  uigrid->setPosition({win.width / 2, win.height / 2 - 20});
  addChild(uigrid);
  // Tile sprites carry no name card in the cold palace.
  board_.attach(uigrid.get(), gameconf, scale, false);
}

// The event is reported done as soon as fn returns, so this suits steps without an animation. Once
// the scene is gone neither fn nor the report runs.
void coldPalaceTapScene::reportNow(const char* name, std::function<void(coldPalaceTapScene&, const TileEvent&)> fn) {
  std::weak_ptr<coldPalaceTapScene> weak = std::static_pointer_cast<coldPalaceTapScene>(shared_from_this());
  board_.bridge->registerHandler(name, [weak, fn](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    fn(*self, TapBoard::payload(e));
    self->board_.done(e);
  });
}

void coldPalaceTapScene::registerSharedHandlers(mBoardModel& model, std::span<const char* const> events) {
  reportNow("delete", [](coldPalaceTapScene& s, const TileEvent& p) {
    // take looks the sprite up by the tile's own position and gives it to freeSprite; an event
    // without a tile frees nothing.
    if (p.tile) s.board_.freeSprite(s.board_.take(p.tile->position()));
  });
  reportNow("score", [](coldPalaceTapScene& s, const TileEvent& p) { s._setCurScore(p.number); });
  reportNow("bestscore", [](coldPalaceTapScene& s, const TileEvent& p) { s._setBestScore(p.number); });
  reportNow("onBatchDone", [](coldPalaceTapScene&, const TileEvent&) {});
  std::weak_ptr<coldPalaceTapScene> weak = std::static_pointer_cast<coldPalaceTapScene>(shared_from_this());
  // Not registered through reportNow, since onGameOverEvent reports the event itself; going
  // through both would report it twice.
  board_.bridge->registerHandler("gameover", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->onGameOverEvent(e);
  });
  // Subscribing comes last, so no model event can arrive before the shared handlers are in place.
  board_.listenTo(model, events);
}

void coldPalaceTapScene::onCellTouched(CellPoint cell) {
  if (!tapSceneRules::tapAccepted(_touchEnabled, pause)) return;  // dropped, not queued
  if (!tapSceneRules::Geometry{rows, cols}.onBoard(cell)) return;
  // Set before the model is called: a handler may clear pause while tapModel is still running, and
  // setting it afterwards would lock the board for good.
  pause = true;
  tapModel(cell);
}

// The finished board stays closed until a replay: a tap on it would go to
// the model again and could end the game a second time.
void coldPalaceTapScene::onGameOverEvent(const TapEvent& e) {
  pause = true;
  GameBaseScene::onGameOver();
  coldPalace::countGameOver(*this, score_);
  // The best is saved before the event and the panel go out, so whoever reads it in response finds
  // this game counted.
  saveBest();
  coldPalace::announceGameOver(*this, score_);
  coldPalace::openGameOverPanel(*this, score_);
  // Reported last, so the batcher is not told to go on until the panel is up.
  board_.done(e);
}

void coldPalaceTapScene::onReplay(const std::string&) {
  std::weak_ptr<coldPalaceTapScene> weak = std::static_pointer_cast<coldPalaceTapScene>(shared_from_this());
  // All changes wait for the confirmation. If the player declines, pause keeps its value and a
  // finished board remains closed.
  GameSceneLinks::openRestartConfirm(*this, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->GameBaseScene::onReplay("");
    self->pause = false;
    self->maxTile = nullptr;
    // Queued batches of the old game are dropped and its sprites leave now.
    self->board_.clearForReplay();
    // The derived scene sets up its new board last, on a cleared board with the gate open.
    self->_onReplay();
  });
}

void coldPalaceTapScene::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  enterMainScene(getApp(), "cold-palace tap scene");
}

void coldPalaceTapScene::onExit() {
  // Nothing is saved, reported or uploaded on the way out.
  if (started_) {
    board_.release();
    if (auto* audio = component<pluginAudio>()) audio->stopMusic();
    started_ = false;
  }
  GameBaseScene::onExit();
}
