/*
 * Runs a tap-group game by handing taps to the model and turning the events that come back into
 * animation, sound and item states. Entry builds the board, then the model, then the handlers, and
 * starts the game once its own state is reset. After that the model's events pass through the
 * batcher in board_ to the handlers here and in show_, and each animated handler tells board_ how
 * long its part lasts. The flag pause closes the loop: a tap sets it and a later event clears it.
 * New and arrived tiles collect in merges until the model asks for the collection check.
 */
#include "app/model/boards/mGameHedao10.h"
#include "app/views/scenes/play/sGameHedao10.h"

#include "app/views/scenes/play/DaojuDelegateOnModelImpl.h"
#include "app/views/scenes/play/TapGameSceneImpl.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/Toast.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

QV_REGISTER_VIEW(sGameHedao10)

template class DaojuDelegateOnModel<sGameHedao10>;
// These definitions match the extern template declarations in the header, so the template bodies
// from the two Impl headers are instantiated here and not in each file that includes the scene.
template class TapGameScene<sGameHedao10, mGameHedao10>;

namespace {

// The events the scene follows, in the order it subscribes to them.
constexpr const char* kEvents[] = {"newtile",
                                   "IDLE",
                                   "TRAVERSE",
                                   "move",
                                   "merge",
                                   "cancelHighlight",
                                   "onBatchDone",
                                   "score",
                                   "bestscore",
                                   "gameover",
                                   "delete",
                                   "maxtile",
                                   "unnewtile",
                                   "unmove",
                                   "unmerge",
                                   "undelete",
                                   "switch",
                                   "unswitch",
                                   "deltascore",
                                   "stepDone",
                                   "validOperation",
                                   "newgame",
                                   "checkIllustrated",
                                   "maxcat"};

}  // namespace

// Each tile that arrives in the show is noted in merges under its key. Two arrivals with the same
// key leave one entry, the later tile, so the collection check tests a key once.
sGameHedao10::sGameHedao10() : show_(board_, {kHighlightImage, {0, 0}}) {
  show_.onArrived = [this](const TilePtr& tile) { merges[tile->key()] = tile; };
}
sGameHedao10::~sGameHedao10() = default;

// Needs rows and cols from the rule table, so buildBoard() has to run first.
void sGameHedao10::createMGame() { game = mGameHedao10::create(guanka_, rows, cols, getGameType()); }

// Callers test the result for null, because the plugin is attached only after the game has begun
// and is taken off again in onLeaving().
pluginHedao10Tip* sGameHedao10::tip() const { return component<pluginHedao10Tip>(); }

// --- entry -------------------------------------------------------------------------

void sGameHedao10::onEnterTransitionDidFinish() {
  // The scene is rebuilt from nothing on entry, so children left from before must go before the
  // base class and this method add theirs.
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  umeng::startLevel(levelName(gamemode_));
  gameconf = GameConf::lookup(gamemode_);
  // Without a rule table there are no rows, columns or scale to build with. The return leaves
  // started_ untouched and creates no model, and onCellTouched() drops taps while game is null.
  if (!gameconf) {
    qv::log::error("sGameHedao10 - no rule table for the mode", gamemode_);
    return;
  }
  buildBoard();
  createMGame();
  registerHandlers();
  // The collection, the game-over orchestration (the god killer comes
  // with the item bar).
  illustrated_ = GameSceneLinks::charIllustrated(*this);
  addComponent(pluginOnGameOver::kName);
  setupUIAroundYuyinger();
  uifunc::dispatchEvent(daojuEvents::kSetResetTilesDelayTime, 0.35);
  // The flags, the batcher and merges are reset before begin(). Done afterwards, the reset could
  // throw away events or tiles that the opening of the game had already reported.
  anyValidOperation = false;
  maxTile = nullptr;
  pause = false;
  board_.bridge->clear();
  merges.clear();
  started_ = true;
  game->begin();
  addComponent(pluginHedao10Tip::kName);
  if (auto* t = tip()) t->beginTipTimer();
  if (auto* audio = component<pluginAudio>())
    audio->playMusicIfNotPlaying(jxUtils::backgroundMusic(gameSceneRules::musicFor(getGameType(), conf_->music())));
  uifunc::dispatchEvent(daojuEvents::kSetTileScale, scale);
}

// Takes the size and scale from gameconf, which must be set, and leaves rows and cols ready for
// createMGame(). The band and button height come from virtual hooks, so a derived scene can change
// them without its own buildBoard().
void sGameHedao10::buildBoard() {
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  const tapSceneRules::Geometry g{rows, cols, scale, rowBand()};
  // The grid is a child of the scene and keeps this callback. A strong pointer in it would make
  // scene and grid hold each other alive.
  std::weak_ptr<sGameHedao10> weak = std::static_pointer_cast<sGameHedao10>(shared_from_this());
  uigrid = TapBoard::createGrid(g, cellButtonHeight(), [weak](CellPoint cell) {
    if (auto self = weak.lock()) self->onCellTouched(cell);
  });
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  uigrid->setPosition({win.width / 2, win.height * 0.45f});
  addChild(uigrid);
  // A name card setting that was never stored counts as off.
  board_.attach(uigrid.get(), gameconf, scale, mPlayerSettings::isNamecardShowedInGame().value_or(false));
  board_.onMarkerFreed = [] {};
}

// Subscribing comes last, so the handlers are in place before the scene starts to follow the
// model's events.
void sGameHedao10::registerHandlers() {
  registerBoardHandlers();
  registerSharedHandlers();
  registerGameHandlers();
  subscribe(kEvents);
}

// The board's own events: new tiles, the group's highlight and its undo,
// the show's merges and falls, the swaps.
void sGameHedao10::registerBoardHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<sGameHedao10> weak = std::static_pointer_cast<sGameHedao10>(shared_from_this());
  handle("newtile", &sGameHedao10::onNewTile);
  handle("undelete", &sGameHedao10::onNewTile);
  reportNow("IDLE", [](sGameHedao10& s, const TileEvent&) { s.pause = false; });
  // The group's first tile speaks for all of it, as the tiles are equal. The highlight, the
  // reopening of input and the end of the batch share the same 0.1 seconds; changing one of them
  // alone would let a tap in too early or keep the board closed too long.
  b.registerHandler("TRAVERSE", [weak](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    const auto& p = TapBoard::payload(e);
    if (!p.tiles.empty() && p.tiles.front()) self->playVoice(*p.tiles.front());
    self->show_.highlight(p.tiles, 0.1f);
    self->board_.after(0.1f, [weak] {
      if (auto s = weak.lock()) s->pause = false;
    });
    self->board_.done(e, 0.1f);
  });
  // With a highlight to fade, the batch waits 0.1 seconds for it; with none it ends at once, so
  // the step isn't held up for nothing.
  b.registerHandler("cancelHighlight", [weak](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    self->board_.done(e, self->show_.unhighlightAll(0.1f) ? 0.1f : 0.f);
  });
  show_.listen(weak, true);
  // A swap undone is again a swap, so both events share one handler. The slide time follows from
  // the distance between the two tiles, and a missing tile gives distance 0.
  for (const char* name : {"switch", "unswitch"})
    b.registerHandler(name, [weak](const TapEvent& e) {
      auto self = weak.lock();
      if (!self) return;
      const auto& p = TapBoard::payload(e);
      const int d = p.tile && p.tile2 ? tapSceneRules::stepDistance(p.tile->position(), p.tile2->position()) : 0;
      self->board_.swap(e, p.tile, p.tile2, tapSceneRules::shortSlideTime(d));
    });
}

// The game's course: the largest tile, the step, the collection, a new game
// and its end.
void sGameHedao10::registerGameHandlers() {
  reportNow("maxtile", [](sGameHedao10& s, const TileEvent& p) {
    s.maxTile = p.tile;
    s._testIfUnlockGodMode();
  });
  // Unlike "IDLE", this event doesn't reopen input; it only makes the item usable again.
  reportNow("stepDone", [](sGameHedao10&, const TileEvent&) { makeUsable(true, kvq::ITEMID_HM); });
  reportNow("validOperation", [](sGameHedao10& s, const TileEvent&) {
    s.anyValidOperation = true;
    if (auto* t = s.tip()) t->beginTipTimer();
  });
  reportNow("checkIllustrated", [](sGameHedao10& s, const TileEvent&) {
    // The tiles are moved to a local map first, so one that is added while the unlocks run waits
    // for the next check. The clear() is needed because a moved-from map has no guaranteed
    // content, and it empties merges even when there is no collection.
    auto keys = std::move(s.merges);
    s.merges.clear();
    if (s.illustrated_)
      for (const auto& [key, tile] : keys) s.illustrated_->tryUnlockCharIllustrated(s.gamemode_, tile, nullptr);
  });
  reportNow("newgame", [](sGameHedao10& s, const TileEvent&) { s.onNewGame(true); });
  handle("gameover", &sGameHedao10::onGameOverEvent);
}

// --- input -----------------------------------------------------------------------

void sGameHedao10::onCellTouched(CellPoint cell) {
  if (!game || !tapSceneRules::tapAccepted(_touchEnabled, pause)) return;  // dropped, not queued
  if (!tapSceneRules::Geometry{rows, cols}.onBoard(cell)) return;
  pause = true;
  const TilePtr tapped = game->getTileAt(cell);
  game->onCellTouched(cell);
  if (auto* t = tip()) t->resetTipTimer();
  // Only the tile whose key equals the number of tiles in the table speaks here. With 12 tiles,
  // key 12 plays its voice and key 11 stays silent at this point.
  if (tapped && tapped->key() == static_cast<int>(gameconf->tiles.size())) playVoice(*tapped);
}

void sGameHedao10::showNextMoveTip() {
  if (game) game->showNextMoveTip();
}

// The file name is built from the mode's configuration and the tile's score. A tile without a
// voice file is passed over silently.
void sGameHedao10::playVoice(const mTile& tile) {
  auto* audio = component<pluginAudio>();
  if (!audio || !conf_) return;
  const std::string voice = jxUtils::effect(*conf_, std::to_string(tile.score()));
  if (engine::FileUtils::getInstance()->isFileExist(voice)) audio->playEffect(voice);
}

// --- handlers ------------------------------------------------------------------------

void sGameHedao10::onNewTile(const TapEvent& e) {
  const auto& p = TapBoard::payload(e);
  if (p.tile && umBridge::eventName(*e) == "newtile") merges[p.tile->key()] = p.tile;
  board_.popIn(e, p.tile);
}

// --- game over, items, replay --------------------------------------------------------

void sGameHedao10::onGameOverEvent(const TapEvent& e) {
  GameBaseScene::onGameOver();
  tryUnlockEnding();
  if (auto* plugin = component<pluginOnGameOver>()) plugin->popupGameOverTip(anyValidOperation, maxTile);
  anyValidOperation = false;
  board_.done(e);
  recordGameOver();
}

void sGameHedao10::attemptToUseDaoju() {
  if (game) game->forceToIdleState();
}

// The flag is set before the model checks for the end, because that check can lead to a game over,
// whose tip reads the flag.
void sGameHedao10::onDaojuReallyUsed(long long itemId) {
  anyValidOperation = true;
  if (game) game->_checkIfGameOver();
  GameBaseScene::onDaojuReallyUsed(itemId);
  if (auto* ga = component<pluginGA>()) ga->gaOnUseDaoju(itemId);
}

void sGameHedao10::onReplayConfirmed() {
  if (auto* t = tip()) t->beginTipTimer();
}

// Undoes the addComponent() at the end of entry, which also ends the tip timer's access through
// tip().
void sGameHedao10::onLeaving() { removeComponent(pluginHedao10Tip::kName); }
