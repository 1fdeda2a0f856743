/*
 * Runs the cold palace's tap-group game, from building the board to game over, replay and exit. A
 * tap sets pause and goes to the model; the model's events pass through board_.bridge to the
 * handlers, which animate them and report back to board_. IDLE or TRAVERSE clears pause again, so
 * one tap is worked through before the next is accepted. Callbacks hold the scene weakly because
 * they may run after it has gone.
 */
#include "app/views/scenes/sGameLGHedao10.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/TileEvent.h"
#include "app/model/game/GameConf.h"
#include "app/model/mGameLGHedao10.h"
#include "app/utilities/jxUtils.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvui.h"
#include "app/utilities/uiGrid.h"
#include "app/views/controls/QVButton.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/scenes/coldPalace.h"
#include "app/views/scenes/enterMainScene.h"
#include "app/views/scenes/tapSceneRules.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(sGameLGHedao10)

namespace {

// The events the scene follows, in the order it subscribes to them.
constexpr const char* kEvents[] = {"newtile",     "IDLE",  "TRAVERSE",  "move",     "merge", "cancelHighlight",
                                   "onBatchDone", "score", "bestscore", "gameover", "delete"};

}  // namespace

// The highlight sits 3 points right of the middle of the tile's bottom edge.
sGameLGHedao10::sGameLGHedao10() : show_(board_, {kHighlightImage, {3, 0}}) {}
sGameLGHedao10::~sGameLGHedao10() = default;

std::string sGameLGHedao10::getGameType() const { return kvq::GAMETYPE_LENGGONG; }

void sGameLGHedao10::createMGame() { game = mGameLGHedao10::create(guanka_, rows, cols, getGameType()); }

// The entry is counted at creation, before the transition has finished, and only if conf_ is set.
void sGameLGHedao10::afterCreate() {
  GameBaseScene::afterCreate();
  if (conf_) umeng::lgGameEnter(conf_->ename());
}

void sGameLGHedao10::onEnterTransitionDidFinish() {
  // Earlier children go first, so the board is built on an empty scene.
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  gameconf = GameConf::lookup(gamemode_);
  // Without a rule table there is no board or model, and started_ is not set, so onExit has
  // nothing to release.
  if (!gameconf) {
    qv::log::error("sGameLGHedao10 - no rule table for the mode", gamemode_);
    return;
  }
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  // No loading screen comes before a cold-palace game.
  coldPalace::loadSheets(*gameconf);
  // The order matters: the board and the model need the sizes read above, and the handlers need
  // both the bridge and the model.
  buildBoard();
  createMGame();
  registerHandlers();
  setupUIAroundLG();
  pause = false;
  // The bridge is emptied before begin, as the first events of the game must not be cleared away
  // with older ones. The handlers are already in place to receive them.
  board_.bridge->clear();
  started_ = true;
  game->begin();
  GameBaseScene::onNewGame(true);
  if (auto* audio = component<pluginAudio>()) audio->playMusic(jxUtils::backgroundMusic(coldPalace::kMusic));
}

void sGameLGHedao10::buildBoard() {
  const tapSceneRules::Geometry g{rows, cols, scale, 40};
  uigrid = uiGrid::create(rows, cols, g.cell(), g.border());
  uigrid->setName("uigrid");
  uigrid->setAnchorPoint(kvq::AP_CC);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  uigrid->setPosition({win.width / 2, win.height / 2 - 20});
  addChild(uigrid);
  std::weak_ptr<sGameLGHedao10> weak = std::static_pointer_cast<sGameLGHedao10>(shared_from_this());
  const engine::Size buttonSize = tapSceneRules::cellButtonSize(g, 1.5);
  // The outer lambda runs only during traverse and may capture by reference. The touch callback
  // lives on in the button, so it copies the row and column.
  uigrid->traverse([&](int r, int c) {
    auto button = qv::ui::newButtonForSize(
        {buttonSize.width, buttonSize.height},
        [weak, r, c](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
          if (auto self = weak.lock()) self->onCellTouched({r, c});
        });
    button->setName(fmt::format("cell_{}_{}", r, c));
    uigrid->addTile(button, {r, c});
  });
  // Tile sprites carry no name card in the cold palace.
  board_.attach(uigrid.get(), gameconf, scale, false);
}

void sGameLGHedao10::registerHandlers() {
  // The reference b and the two helpers below serve only during this call; the stored handlers
  // capture weak and fn by value.
  auto& b = *board_.bridge;
  std::weak_ptr<sGameLGHedao10> weak = std::static_pointer_cast<sGameLGHedao10>(shared_from_this());
  // Handlers that report at once.
  auto now = [&b, weak](const char* name, std::function<void(sGameLGHedao10&, const TileEvent&)> fn) {
    b.registerHandler(name, [weak, fn](const TapEvent& e) {
      auto self = weak.lock();
      if (!self) return;
      fn(*self, TapBoard::payload(e));
      // The report follows fn, so the state is up to date before the event counts as done.
      self->board_.done(e);
    });
  };
  // Here the show_ method receives the whole event, so reporting it is left to that method.
  auto show = [&b, weak](const char* name, void (tapGroupShow::*fn)(const TapEvent&)) {
    b.registerHandler(name, [weak, fn](const TapEvent& e) {
      if (auto self = weak.lock()) (self->show_.*fn)(e);
    });
  };
  b.registerHandler("newtile", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.popIn(e, TapBoard::payload(e).tile);
  });
  now("IDLE", [](sGameLGHedao10& s, const TileEvent&) { s.pause = false; });
  // Taps open again after the 0.1 seconds of the highlight, the same delay with which the event is
  // reported. No IDLE is needed for that.
  b.registerHandler("TRAVERSE", [weak](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    self->show_.highlight(TapBoard::payload(e).tiles, 0.1f);
    self->board_.after(0.1f, [weak] {
      if (auto s = weak.lock()) s->pause = false;
    });
    self->board_.done(e, 0.1f);
  });
  b.registerHandler("cancelHighlight", [weak](const TapEvent& e) {
    // Waits for the fade only if unhighlightAll returns true; otherwise the event is done at once.
    if (auto self = weak.lock()) self->board_.done(e, self->show_.unhighlightAll(0.1f) ? 0.1f : 0.f);
  });
  show("merge", &tapGroupShow::merge);
  show("move", &tapGroupShow::move);
  now("delete", [](sGameLGHedao10& s, const TileEvent& p) {
    // take clears the cell and yields its sprite for freeSprite; a payload without a tile is
    // merely reported.
    if (p.tile) s.board_.freeSprite(s.board_.take(p.tile->position()));
  });
  now("score", [](sGameLGHedao10& s, const TileEvent& p) { s.__setCurScore(p.number); });
  now("bestscore", [](sGameLGHedao10& s, const TileEvent& p) { s.__setBestScore(p.number); });
  // Nothing to show, but the event must still be reported as done.
  now("onBatchDone", [](sGameLGHedao10&, const TileEvent&) {});
  b.registerHandler("gameover", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->onGameOverEvent(e);
  });
  b.setBatchDoneEvent("onBatchDone");
  auto listener = b.listener();
  // An event needs both a handler above and an entry in kEvents to reach the scene.
  for (const char* name : kEvents) game->addEventListener(name, listener);
}

void sGameLGHedao10::onCellTouched(CellPoint cell) {
  if (!game || !tapSceneRules::tapAccepted(_touchEnabled, pause)) return;  // dropped, not queued
  // Checked before pause is set: a tap off the board never reaches the model, so no event would
  // come to clear pause.
  if (!tapSceneRules::Geometry{rows, cols}.onBoard(cell)) return;
  // Set before the call, since the model may answer within it; set afterwards, it could undo the
  // release by IDLE and lock the board.
  pause = true;
  game->onCellTouched(cell);
}

// The finished board stays closed until a replay: a tap on it would find no
// group, go back to idle and end the game a second time.
void sGameLGHedao10::onGameOverEvent(const TapEvent& e) {
  pause = true;
  GameBaseScene::onGameOver();
  coldPalace::countGameOver(*this, score_);
  // Reports the best, the fewest moves with this game's.
  if (game) game->save();
  coldPalace::announceGameOver(*this, score_);
  coldPalace::openGameOverPanel(*this, score_);
  // The event is closed last, while pause stays set.
  board_.done(e);
}

// Only asks; the game goes on unchanged unless the player confirms, which leads to _onReplay.
void sGameLGHedao10::onReplay(const std::string&) {
  std::weak_ptr<sGameLGHedao10> weak = std::static_pointer_cast<sGameLGHedao10>(shared_from_this());
  GameSceneLinks::openRestartConfirm(*this, [weak] {
    if (auto self = weak.lock()) self->_onReplay();
  });
}

void sGameLGHedao10::_onReplay() {
  if (!game) return;
  GameBaseScene::onReplay("");
  // The old game is saved while the model still holds it, before reset.
  game->save();
  // Opens the board again after a game over, which had left pause set.
  pause = false;
  // Queued batches of the old game are dropped and its sprites leave now.
  board_.clearForReplay();
  // Comes after the clearing, so the events of the new game are not dropped with the old ones.
  game->reset();
}

void sGameLGHedao10::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  enterMainScene(getApp(), "sGameLGHedao10");
}

void sGameLGHedao10::onExit() {
  // Nothing is saved or reported on the way out.
  if (started_) {
    board_.release();
    if (auto* audio = component<pluginAudio>()) audio->stopMusic();
    started_ = false;
  }
  GameBaseScene::onExit();
}
