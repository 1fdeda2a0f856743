/*
 * Runs the swipe game: it builds the board, the view uiGame_ and the model game, joins them, and
 * then passes swipes to both. The view calls back for sprites, voices and scores, and the sprites
 * come from pool_, which must exist before the first tile. pause, maxTile and anyValidOperation
 * carry the state of the current game between input, item use, game-over and replay. A replay goes
 * through a confirmation and then either straight to _restart or through the lottery, which ends
 * in _restart too. started_ guards the saving and cleaning up in onExit.
 */
#include "app/model/boards/mGame.h"
#include "app/views/scenes/play/sGame.h"

#include "app/views/scenes/play/DaojuDelegateOnModelImpl.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/plugins/pluginParticlePool.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/SwipeDirection.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/particles/ParticleSystem.h"

QV_REGISTER_VIEW(sGame)

template class DaojuDelegateOnModel<sGame>;

namespace {

// Mode 3 gives "nm_game_3". Start, failure and finish must use the same name for the analytics to
// treat them as one level.
std::string levelName(int mode) { return fmt::format("nm_game_{}", mode); }

bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

void makeUsable(bool usable, int itemid) {
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", usable}, {"itemid", itemid}});
}

}  // namespace

sGame::sGame() = default;
sGame::~sGame() = default;

std::string sGame::getGameType() const { return kvq::GAMETYPE_NORMAL; }

// --- start ---------------------------------------------------------------------

void sGame::onEnterTransitionDidFinish() {
  // Clears whatever an earlier entry left behind, so the board, detector and heads-up built below
  // are not stacked on old ones.
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  // No collector to run here; the memory in use goes to the log.
  qv::log::debug("sGame - board about to be built", gamemode_);
  umeng::startLevel(levelName(gamemode_));
  gameconf = GameConf::lookup(gamemode_);
  // Without a rule table the scene stays empty and started_ stays false, so onExit skips saving
  // and uploading.
  if (!gameconf) {
    qv::log::error("sGame - no rule table for the mode", gamemode_);
    return;
  }
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  // Made before the model and the view, because createUiTile uses the pool without testing it.
  pool_ = std::make_unique<SpritePool>();
  // The swipe detector: the visible width, 0.7 of the visible height,
  // bottom centre on the visible bottom centre.
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  // The detector lives inside the scene, so its callback holds the scene weakly and ignores a
  // swipe that comes too late. On a visible area of 640 by 960 the detector below is 640 by 672.
  std::weak_ptr<sGame> weak = std::static_pointer_cast<sGame>(shared_from_this());
  ges = addSwipeDetector(
      {visible.size.width, visible.size.height * 0.7f}, kvq::AP_BC,
      {visible.origin.x + visible.size.width / 2, visible.origin.y},
      [weak](const qv::QvEvent& e) {
        if (auto self = weak.lock()) self->onSwipe(e);
      },
      swipeHandle_);
  // The board, centred at half the width and 0.45 of the height.
  const auto geometry = boardGeometry();
  addBoard(rows, cols, geometry.cell, geometry.border, boardCentreHeight(), static_cast<float>(scale),
           [this](int r, int c) {
             return getCellBackgroundImage({r, c});
           });
  // The game-over orchestration, the collection, the first game-over guide.
  bindGameOverRoad();
  illustrated_ = GameSceneLinks::charIllustrated(*this);
  // The view and the model are created apart and joined by setGame; both must exist before that
  // call, and the joining before begin.
  createUiGame();
  createMGame();
  uiGame_->setGame(game);
  setupHud();
  anyValidOperation = false;
  pause = false;
  maxTile = nullptr;
  started_ = true;
  // begin comes after all that the tile callbacks rely on: the pool, the rule table, the
  // collection and the joined view. Moved up, the opening tiles could ask for parts not yet made.
  game->begin();
  if (auto* audio = component<pluginAudio>())
    audio->playMusicIfNotPlaying(jxUtils::backgroundMusic(gameSceneRules::musicFor(getGameType(), conf_->music())));
  uifunc::dispatchEvent(daojuEvents::kSetTileScale, scale);
  _begin();
}

gameSceneRules::BoardGeometry sGame::boardGeometry() const { return gameSceneRules::swipeBoardGeometry(scale); }

void sGame::bindGameOverRoad() {
  // popupGameOverTip looks this component up by type and shows nothing if it was not added.
  addComponent(pluginOnGameOver::kName);
  gameOverGuide_ = GameSceneLinks::gameOverGuide(*this);
}

void sGame::createUiGame() { createUiGameOf<uiGame>(); }

void sGame::createMGame() { game = mGame::create(guanka_, rows, cols, getGameType()); }

std::optional<std::string> sGame::getCellBackgroundImage(CellPoint cell) {
  // No image has two causes, a rule table without the cellimage function and a function that
  // returns an empty name for this cell. Both give nullopt, so callers need to test just one
  // thing.
  if (!gameconf || !gameconf->cellimage) return std::nullopt;
  std::string image = gameconf->cellimage(cell);
  if (image.empty()) return std::nullopt;
  return image;
}

// Without a fixed count: the counts follow the player's items.
std::shared_ptr<QVView> sGame::createDaojuHM() { return QVView::make<uiDaojuHM>(this); }
std::shared_ptr<QVView> sGame::createDaojuHDH() { return QVView::make<uiDaojuHDH>(this); }
std::shared_ptr<QVView> sGame::createDaojuJH() { return QVView::make<uiDaojuJH>(this); }

void sGame::_enableTouchOrSwipeEvents(bool on) {
  // The hook does nothing until the entry has made the detector.
  if (ges) ges->setGestureEnabled(on);
}

void sGame::reportScoreForRank() {
  if (game) game->reportScore();
}

// A scene whose getGameType returns another type gets false here, and replayRoad is told so when
// it chooses the way.
bool sGame::_getGameConfigSupportLotteryOnReplay() const { return getGameType() == kvq::GAMETYPE_NORMAL; }

// --- input -----------------------------------------------------------------------

void sGame::onSwipe(const qv::QvEvent& event) {
  // Events that SwipeDirection does not recognise give an empty result and are dropped. pause is
  // handed on, so play decides whether a swipe counts at that moment.
  if (auto swipe = SwipeDirection::of(event)) swipe->play(pause, uiGame_.get(), game.get());
}

// Takes the direction by name and skips the recognition, but ends in the same play call, so pause
// applies here as well.
void sGame::onSwipe(const std::string& direction, std::optional<double> speed) {
  SwipeDirection{direction, speed}.play(pause, uiGame_.get(), game.get());
}

// --- controller callbacks -----------------------------------------------------------

std::shared_ptr<engine::Sprite> sGame::createUiTile(const TilePtr& tile) {
  const float sc = static_cast<float>(scale);
  // A player who has never chosen about name cards gets none, as the missing setting counts as
  // false.
  return pooledTileSprite(*pool_, *gameconf, tile, tile, sc, mPlayerSettings::isNamecardShowedInGame().value_or(false),
                          sc);
}

// Sprites from pooledTileSprite go back to the pool for reuse; the scene graph is used directly
// only while no pool exists. A null sprite is accepted and ignored.
void sGame::removeTile(engine::Node* sprite) {
  if (!sprite) return;
  if (pool_)
    pool_->remove(sprite);
  else
    sprite->removeFromParent();
}

void sGame::setBestScore(long long n) {
  // The best is stored before either unlock test runs; just the second test is given the number.
  _setBestScore(n);
  _testIfUnlockGodMode();
  _testIfUnlockNewMode(n);
}

// New and merged tiles both go to the collection, so a character can be unlocked by appearing as
// well as by merging.
void sGame::onNewTile(const TilePtr& tile, engine::Sprite* sprite) {
  if (illustrated_) illustrated_->tryUnlockCharIllustrated(gamemode_, tile, sprite);
}

void sGame::onMergeDone(const TilePtr& merged, engine::Sprite* sprite) {
  if (illustrated_) illustrated_->tryUnlockCharIllustrated(gamemode_, merged, sprite);
}

void sGame::onMerge(const TilePtr& merged, const TilePtr&, const TilePtr&) {
  auto* audio = component<pluginAudio>();
  if (!audio || !merged) return;
  const std::string score = std::to_string(merged->score());
  // The sound is sought in three steps. A weekly effect wins and is played without a file check;
  // next comes the voice for the score, then the second choice for the tile, each only if its file
  // exists. If none fits, the merge stays silent. The score is used as text, so 8 is looked up as
  // "8".
  if (auto weekly = jxUtils::weekyEffect(*conf_, score, getGameType())) {
    audio->playEffect(*weekly);
    return;
  }
  const std::string voice = jxUtils::effect(*conf_, score);
  if (exists(voice)) {
    audio->playEffect(voice);
  } else if (auto other = jxUtils::effect2(*conf_, *merged); other && exists(*other)) {
    audio->playEffect(*other);
  }
}

// Turns on the HM button, which _restart turns off. The flag is kept for the game-over tip, which
// is told whether anything was done in this game.
void sGame::onValidOperation() {
  makeUsable(true, kvq::ITEMID_HM);
  anyValidOperation = true;
}

std::shared_ptr<engine::Node> sGame::createParticle() {
  // Callers must be ready for null, which is what they get without a particle pool.
  return particlePool_ ? particlePool_->createParticle() : nullptr;
}

void sGame::onGameOver(const TilePtr& tile) {
  GameBaseScene::onGameOver();
  // A game-over without a tile keeps the maxTile already known, and the tip further down shows the
  // result with that.
  if (tile) maxTile = tile;
  tryUnlockEnding();
  if (auto* ga = component<pluginGA>()) ga->gaOnGameOver(score_);
  umeng::failLevel(levelName(gamemode_));
  uifunc::dispatchEvent(kvq::EVT_GAME_NM_GAMEOVER, nlohmann::json::array({confJson_}));
  if (game) {
    // Saved and reported before any guide or tip opens, so the result is kept even if the player
    // leaves from there.
    game->save();
    game->reportScore();
  }
  // Exactly one of the two is started: the guide if it exists and says its time has come,
  // otherwise the ordinary tip.
  if (gameOverGuide_ && gameOverGuide_->timeToGiveUserHDH())
    gameOverGuide_->beginGameOverGuide();
  else
    popupGameOverTip();
  // Cleared last, because popupGameOverTip passes the flag on; cleared sooner, the tip would
  // always be told that nothing was done.
  anyValidOperation = false;
}

void sGame::popupGameOverTip() {
  if (auto* plugin = component<pluginOnGameOver>()) plugin->popupGameOverTip(anyValidOperation, maxTile);
}

// --- item button delegate -------------------------------------------------------------

void sGame::traverse(const TraverseFn& fn) {
  if (uiGame_) uiGame_->traverse(fn);
}

// Null also stands for a view not yet created, so callers can't tell that from what the view
// itself returns as null.
engine::Sprite* sGame::getTileAt(CellPoint cell) const { return uiGame_ ? uiGame_->getTileAt(cell) : nullptr; }
void sGame::resetTileAt(int x, int y) {
  if (uiGame_) uiGame_->resetTileAt(x, y);
}

void sGame::onDaojuReallyUsed(long long itemId) {
  // Set before the check below, which can lead to onGameOver: that reads the flag for the tip and
  // then clears it. Set afterwards, it would miss the tip and remain true once the game had ended.
  anyValidOperation = true;
  // A swap can leave no move.
  if (itemId == kvq::ITEMID_JH && game) game->checkIfGameOver();
  GameBaseScene::onDaojuReallyUsed(itemId);
  if (auto* ga = component<pluginGA>()) ga->gaOnUseDaoju(itemId);
}

// --- replay, back, exit ------------------------------------------------------------------

void sGame::onReplay(const std::string& reason) {
  // The reason is copied into the callback, as the caller's string may be gone by the time the
  // player answers.
  std::weak_ptr<sGame> weak = std::static_pointer_cast<sGame>(shared_from_this());
  GameSceneLinks::openRestartConfirm(*this, [weak, reason] {
    if (auto self = weak.lock()) self->_onReplay(reason);
  });
}

void sGame::_onReplay(const std::string& reason) {
  if (!game || !uiGame_) return;
  const auto road =
      gameSceneRules::replayRoad(reason, _getGameConfigSupportLotteryOnReplay(), uiGame_->getAllChars().size());
  // If the lottery can't be had, the code falls through to the plain restart, so a confirmed
  // replay still gives a new game.
  if (road == gameSceneRules::ReplayRoad::Lottery)
    if (auto lottery = GameSceneLinks::replayLottery(*this)) {
      _onReplayLottery(reason, lottery);
      return;
    }
  _restart(reason);
}

// Both ways of replaying end here; without opts the model gets an empty option and with them the
// lottery's result.
void sGame::_restart(const std::string& reason, const std::optional<mGame::ResetOpts>& opts) {
  GameBaseScene::onReplay(reason);
  pause = false;
  maxTile = nullptr;
  // The order of save and reset matters: the save must still see the old game.
  game->save();
  game->reset(opts);
  // HM goes off until onValidOperation turns it on again, while the other two are usable from the
  // start.
  makeUsable(false, kvq::ITEMID_HM);
  makeUsable(true, kvq::ITEMID_JH);
  makeUsable(true, kvq::ITEMID_HDH);
}

void sGame::_onReplayLottery(const std::string& reason, const std::shared_ptr<GameSceneLinks::ReplayLottery>& lottery) {
  std::weak_ptr<sGame> weak = std::static_pointer_cast<sGame>(shared_from_this());
  // lottery_ keeps the box alive while it is open. Its callbacks hold the box and the scene
  // weakly, since a strong pointer in either would close a ring of owners.
  lottery_ = lottery;
  std::weak_ptr<GameSceneLinks::ReplayLottery> weakLottery = lottery;
  lottery->listen(
      [weak, weakLottery] {
        auto self = weak.lock();
        auto box = weakLottery.lock();
        if (!self || !box || !self->uiGame_) return;
        self->_gatherCharsInto(box);
      },
      [weak, weakLottery, reason](int key, std::shared_ptr<engine::Node> image) {
        auto self = weak.lock();
        if (!self || !self->game) return;
        // The drawn key and its image travel to the model in the reset options, so the new game
        // can start from what was won.
        mGame::ResetOpts opts;
        opts.type = "lottery";
        opts.key = key;
        opts.target = image;
        // The new game is set up while the box still covers the board; then the box is dismissed
        // and the scene gives up its hold on it.
        self->_restart(reason, opts);
        if (auto box = weakLottery.lock()) box->dismiss();
        self->lottery_.reset();
      });
  qv::ui::addToCenter(lottery->node(), this);
  lottery->node()->setLocalZOrder(100);
  // Shown last, when the callbacks are set and the box has its place above the board.
  lottery->show();
}

void sGame::_gatherCharsInto(const std::shared_ptr<GameSceneLinks::ReplayLottery>& box) {
  // Every character flies to the centre of the screen and hides; when
  // the last has arrived the box gets their tiles.
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  const engine::Vec2 centre{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
  auto sprites = uiGame_->getAllChars();
  // The tiles and the counter are shared because the callbacks run long after this method has
  // returned.
  auto tiles = std::make_shared<std::vector<TilePtr>>();
  auto left = std::make_shared<std::size_t>(sprites.size());
  const int mode = gamemode_;
  std::weak_ptr<GameSceneLinks::ReplayLottery> weakLottery = box;
  auto arrived = [weakLottery, tiles, left, mode] {
    // With three sprites the counter goes 3, 2, 1, 0 and the third arrival loads the box. With
    // none it starts at 0, and the test keeps the unsigned number from wrapping round.
    if (*left > 0) --*left;
    if (*left == 0)
      if (auto b = weakLottery.lock()) b->loadTiles(mode, *tiles);
  };
  if (auto flower = qv::ui::newParticle("flower_6")) {
    flower->setName("flower_6");
    qv::ui::addToCenter(flower, box->node().get());
  }
  for (auto* sprite : sprites) {
    // A sprite without a tile adds nothing to the list but still flies and counts, so the counter
    // reaches zero all the same.
    if (auto t = tileOfSprite(sprite)) tiles->push_back(t);
    auto* parent = sprite->getParent();
    // MoveTo works in the parent's coordinates while centre is in those of the screen, so the
    // target is converted for each sprite.
    const engine::Vec2 to = parent ? parent->convertToNodeSpace(centre) : centre;
    // Ends any running movement first, which would otherwise pull the sprite away from the centre
    // and might also never let it settle.
    sprite->stopAllActions();
    sprite->runAction(engine::Sequence::create({engine::EaseOut::create(engine::MoveTo::create(0.5f, to), 1.f),
                                                engine::Hide::create(), engine::CallFunc::create(arrived)}));
  }
  // Without sprites no animation would ever call arrived, and the box would wait for its tiles for
  // ever.
  if (sprites.empty()) arrived();
}

// Saves nothing itself: that is left to onExit, which runs when the scene leaves the stage.
void sGame::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  if (auto* audio = component<pluginAudio>()) audio->stopMusic();
  enterMainScene(getApp(), "sGame");
}

void sGame::onExit() {
  // Work is done once per started game; a scene that failed to start or has already left goes
  // straight to the base class.
  if (started_) {
    umeng::finishLevel(levelName(gamemode_));
    if (game) {
      game->save();
      game->reportScore();
    }
    // The pooled sprites are released after the game has been saved and reported.
    if (pool_) pool_->cleanup();
    // Comes after the save so that the upload can take in the game's final state.
    Request::uploadCloudArchiveForce();
    lottery_.reset();
    started_ = false;
  }
  GameBaseScene::onExit();
}
