/*
 * Runs a cold-palace game played by swipes, acting as the controller between the model and
 * uiGame_, which shows the board. Entry creates the sprite pool, the swipe detector, the grid,
 * uiGame_ and the model, wires them together and only then begins the game. A swipe becomes a
 * SwipeDirection that is played on the view and the model, and the controller callbacks then
 * supply sprites, sounds and scores. The flag pause goes with each swipe and is cleared by
 * operationDone().
 */
#include "app/views/scenes/play/sGameLG.h"

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/mGameLG.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiGameOverLG.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/plugins/pluginParticlePool.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/SwipeDirection.h"
#include "app/views/scenes/play/coldPalace.h"
#include "app/views/scenes/play/sGame.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

QV_REGISTER_VIEW(sGameLG)

sGameLG::sGameLG() = default;
sGameLG::~sGameLG() = default;

std::string sGameLG::getGameType() const { return kvq::GAMETYPE_LENGGONG; }

void sGameLG::afterCreate() {
  GameBaseScene::afterCreate();
  if (conf_) umeng::lgGameEnter(conf_->ename());
}

void sGameLG::onEnterTransitionDidFinish() {
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  gameconf = GameConf::lookup(gamemode_);
  if (!gameconf) {
    qv::log::error("sGameLG - no rule table for the mode", gamemode_);
    return;
  }
  // createUiTile() uses the pool and gameconf without testing them, so both must exist before
  // begin() can ask for tiles.
  pool_ = std::make_unique<SpritePool>();
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  coldPalace::loadSheets(*gameconf);
  // The detector covers the whole scene.
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // The detector is kept in ges and holds this callback, so a weak pointer avoids a cycle with the
  // scene.
  std::weak_ptr<sGameLG> weak = std::static_pointer_cast<sGameLG>(shared_from_this());
  ges = addSwipeDetector(
      getContentSize(), kvq::AP_CC, {win.width / 2, win.height / 2},
      [weak](const qv::QvEvent& e) {
        if (auto self = weak.lock()) self->onSwipe(e);
      },
      swipeHandle_);
  // Cells 150 x 110, 40 above and below each row, all times the scale.
  const float s = static_cast<float>(scale);
  // At scale 0.8 a cell is 120 x 88 with 32 above and below it. This call must precede uiGame_,
  // which is given the finished grid.
  addBoard(rows, cols, {150 * s, 110 * s}, {0, 40 * s}, 0.45f, s,
           [](int, int) { return std::optional<std::string>(kCellImage); });
  uiGame_ = uiGame::create();
  uiGame_->setUiGrid(uigrid.get());
  // The view gets a plain pointer to the scene, which owns it. Grid, controller, scale and game
  // must all be set before begin().
  uiGame_->setController(this);
  uiGame_->setTileScale(scale);
  game = mGameLG::create(guanka_, rows, cols, getGameType());
  uiGame_->setGame(game);
  setupUIAroundLG();
  pause = false;
  started_ = true;
  game->begin();
  // The qualified name is needed: this class overrides onNewGame() with an empty body, and a plain
  // call would end there.
  GameBaseScene::onNewGame(true);
  if (auto* audio = component<pluginAudio>()) audio->playMusic(jxUtils::backgroundMusic(kMusic));
}

void sGameLG::_enableTouchOrSwipeEvents(bool on) {
  if (ges) ges->setGestureEnabled(on);
}

// A gesture that yields no direction is ignored.
void sGameLG::onSwipe(const qv::QvEvent& event) {
  if (auto swipe = SwipeDirection::of(event)) swipe->play(pause, uiGame_.get(), game.get());
}

// Lets a swipe be given by name and speed, on the same path as a gesture.
void sGameLG::onSwipe(const std::string& direction, std::optional<double> speed) {
  SwipeDirection{direction, speed}.play(pause, uiGame_.get(), game.get());
}

std::shared_ptr<engine::Sprite> sGameLG::createUiTile(const TilePtr& tile) {
  return pooledTileSprite(*pool_, *gameconf, tile, tile, static_cast<float>(scale), false, 1.f);
}

// Sprites go back to the pool they were taken from; without a pool they are simply detached. Null
// is accepted.
void sGameLG::removeTile(engine::Node* sprite) {
  if (!sprite) return;
  if (pool_)
    pool_->remove(sprite);
  else
    sprite->removeFromParent();
}

// The voice named by the merged tile's score, as the swipe scenes name theirs.
void sGameLG::onMerge(const TilePtr& merged, const TilePtr&, const TilePtr&) {
  auto* audio = component<pluginAudio>();
  if (!audio || !merged || !conf_) return;
  const std::string voice = jxUtils::effect(*conf_, std::to_string(merged->score()));
  if (engine::FileUtils::getInstance()->isFileExist(voice)) audio->playEffect(voice);
}

std::shared_ptr<engine::Node> sGameLG::createParticle() {
  return particlePool_ ? particlePool_->createParticle() : nullptr;
}

// The score is announced and counted and the model saved before the panel opens, so that work
// doesn't depend on what the player does there.
void sGameLG::onGameOver(const TilePtr&) {
  GameBaseScene::onGameOver();
  coldPalace::announceGameOver(*this, score_);
  coldPalace::countGameOver(*this, score_);
  if (game) game->save();
  coldPalace::openGameOverPanel(*this, score_);
}

// The dialog may still be open when the scene is gone, hence the weak pointer. Nothing is reset
// until the player confirms.
void sGameLG::onReplay(const std::string&) {
  std::weak_ptr<sGameLG> weak = std::static_pointer_cast<sGameLG>(shared_from_this());
  GameSceneLinks::openRestartConfirm(*this, [weak] {
    if (auto self = weak.lock()) self->_onReplay();
  });
}

// Pause is cleared because the last game may have ended with it set, which would carry over into
// the new one.
void sGameLG::_onReplay() {
  if (!game) return;
  GameBaseScene::onReplay();
  pause = false;
  game->reset();
}

void sGameLG::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  enterMainScene(getApp(), "sGameLG");
}

// The flag started_ limits the cleanup to a scene whose entry ran through, and to one time per
// entry. The base class is called in either case, after the pool has been emptied.
void sGameLG::onExit() {
  if (started_) {
    if (pool_) pool_->cleanup();
    if (auto* audio = component<pluginAudio>()) audio->stopMusic();
    started_ = false;
  }
  GameBaseScene::onExit();
}
