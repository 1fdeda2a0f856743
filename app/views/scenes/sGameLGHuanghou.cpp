/*
 * Runs one game on the lattice, from scene entry to the game-over panel. Entry reads the mode's
 * rule table, builds the grid of buttons, creates the model and ties its events to the board's
 * bridge, and only then starts the model, so that its first events find both handlers and cells. A
 * tap goes to the model; what the model decides comes back as events, which the handlers pass to
 * the board and its animations. The model owns the rules, the scene only shows them and opens or
 * closes the input through `pause`.
 */
#include "app/views/scenes/sGameLGHuanghou.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/TileEvent.h"
#include "app/model/game/GameConf.h"
#include "app/model/mGameLGHuanghou.h"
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
#include "engine/FileUtils.h"
#include "engine/Sprite.h"

QV_REGISTER_VIEW(sGameLGHuanghou)

namespace {

// The events the scene follows; the model of this game type never sends the
// undo and swap ones (no items), but they are played as on the normal
// lattice should they come.
constexpr const char* kEvents[] = {"newtile", "move",      "merge",    "delete",      "gameover",
                                   "score",   "bestscore", "stepDone", "onBatchDone", "unnewtile",
                                   "unmove",  "unmerge",   "undelete", "switch",      "unswitch"};

}  // namespace

// Slides of the cold palace: 0.1 s a step up to two steps, and without easing.
sGameLGHuanghou::sGameLGHuanghou() : show_(board_, {tapSceneRules::shortSlideTime, false}) {
  show_.onMerged = [this](const TileEvent& p, engine::Sprite*, float) {
    maxTile = p.tile2;
    // The mode's voices are named by the tile's score.
    auto* audio = component<pluginAudio>();
    // The voice is optional: without the plugin, the level's row or the tile the merge stays
    // silent, but maxTile has been set by then.
    if (!audio || !conf_ || !p.tile) return;
    const std::string voice = jxUtils::effect(*conf_, std::to_string(p.tile->score()));
    // Not every score need have a voice, so a missing file is passed over.
    if (engine::FileUtils::getInstance()->isFileExist(voice)) audio->playEffect(voice);
  };
}
sGameLGHuanghou::~sGameLGHuanghou() = default;

std::string sGameLGHuanghou::getGameType() const { return kvq::GAMETYPE_LENGGONG; }

void sGameLGHuanghou::createMGame() { game = mGameLGHuanghou::create(guanka_, rows, cols, getGameType()); }

void sGameLGHuanghou::afterCreate() {
  GameBaseScene::afterCreate();
  if (conf_) umeng::lgGameEnter(conf_->ename());
}

void sGameLGHuanghou::onEnterTransitionDidFinish() {
  // Clears the tree first, so that entering again does not stack a second lattice on the old one.
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  gameconf = GameConf::lookup(gamemode_);
  // Without a rule table the entry ends here: no lattice and no new model are made, and started_
  // is not set, so onExit leaves the board alone.
  if (!gameconf) {
    qv::log::error("sGameLGHuanghou - no rule table for the mode", gamemode_);
    return;
  }
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  // No loading screen comes before a cold-palace game.
  coldPalace::loadSheets(*gameconf);
  // The order matters: grid and model take the rows and cols read above, and registerHandlers adds
  // its listener to the model, so the model must exist by then.
  buildLattice();
  createMGame();
  registerHandlers();
  setupUIAroundLG();
  pause = false;
  maxTile = nullptr;
  // Cleared before begin() and not after it, or the events begin() raises would be lost.
  board_.bridge->clear();
  started_ = true;
  game->begin();
  inplay = true;
  GameBaseScene::onNewGame(true);
  if (auto* audio = component<pluginAudio>()) audio->playMusic(jxUtils::backgroundMusic(coldPalace::kMusic));
}

void sGameLGHuanghou::buildLattice() {
  const tapSceneRules::Geometry g{rows, cols, scale, 40};
  uigrid = uiGrid::create(rows, cols, g.cell(), g.border());
  uigrid->setName("uigrid");
  uigrid->setAnchorPoint(kvq::AP_CC);
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  uigrid->setPosition({win.width / 2, win.height / 2 - 20});
  addChild(uigrid);
  // Weak, because the scene holds the grid and the grid holds the buttons: a strong pointer in
  // their callbacks would close a cycle and the scene would never be freed.
  std::weak_ptr<sGameLGHuanghou> weak = std::static_pointer_cast<sGameLGHuanghou>(shared_from_this());
  const engine::Size buttonSize = tapSceneRules::cellButtonSize(g, 1.0);
  const float sc = static_cast<float>(scale);
  uigrid->traverse([&](int r, int c) {
    auto button = qv::ui::newButtonForSize(
        {buttonSize.width, buttonSize.height},
        [weak, r, c](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
          if (auto self = weak.lock()) self->onCellTouched({r, c});
        });
    // The button of row 2, column 3 is named cell_2_3.
    button->setName(fmt::format("cell_{}_{}", r, c));
    uigrid->addTile(button, {r, c});
    auto point = qv::ui::newSprite(coldPalace::kCellImage);
    point->setName("cellbg");
    point->setScale(sc);
    uigrid->addTile(point, {r, c});
    // The negative order puts the background behind siblings at order zero or above, although it
    // is added after the button.
    point->setLocalZOrder(-2);
  });
  // Tile sprites carry no name card in the cold palace.
  board_.attach(uigrid.get(), gameconf, scale, false);
}

// There are two kinds of handler. Those made with `now` finish their event with done() as soon as
// their function returns; the animated ones hand the event itself to the board or the show and do
// not call done() here.
void sGameLGHuanghou::registerHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<sGameLGHuanghou> weak = std::static_pointer_cast<sGameLGHuanghou>(shared_from_this());
  auto now = [&b, weak](const char* name, std::function<void(sGameLGHuanghou&, const TileEvent&)> fn) {
    // The stored lambda copies `weak` and `fn` but not `b`, so it keeps no reference to this
    // function's locals.
    b.registerHandler(name, [weak, fn](const TapEvent& e) {
      auto self = weak.lock();
      if (!self) return;
      fn(*self, TapBoard::payload(e));
      self->board_.done(e);
    });
  };
  for (const char* name : {"newtile", "undelete"})
    b.registerHandler(name, [weak](const TapEvent& e) {
      if (auto self = weak.lock()) self->board_.popIn(e, TapBoard::payload(e).tile);
    });
  b.registerHandler("move", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->show_.slide(e, false);
  });
  b.registerHandler("unmove", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->show_.slide(e, true);
  });
  b.registerHandler("merge", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->show_.merge(e);
  });
  b.registerHandler("unmerge", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->show_.unmerge(e);
  });
  for (const char* name : {"switch", "unswitch"})
    b.registerHandler(name, [weak](const TapEvent& e) {
      if (auto self = weak.lock()) self->show_.swap(e);
    });
  b.registerHandler("unnewtile", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.shrinkAway(e, TapBoard::payload(e).tile);
  });
  now("delete", [](sGameLGHuanghou& s, const TileEvent& p) {
    // An event without a tile frees no sprite, yet `now` still marks it done.
    if (p.tile) s.board_.freeSprite(s.board_.take(p.tile->position()));
  });
  now("score", [](sGameLGHuanghou& s, const TileEvent& p) { s.__setCurScore(p.number); });
  now("bestscore", [](sGameLGHuanghou& s, const TileEvent& p) { s.__setBestScore(p.number); });
  now("stepDone", [](sGameLGHuanghou& s, const TileEvent&) { s.pause = false; });
  // Has nothing to show, but going through `now` still finishes the event.
  now("onBatchDone", [](sGameLGHuanghou&, const TileEvent&) {});
  // Not made with `now`, because onGameOverEvent calls done() itself once the panel is open; with
  // `now` it would be called twice.
  b.registerHandler("gameover", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->onGameOverEvent(e);
  });
  b.setBatchDoneEvent("onBatchDone");
  auto listener = b.listener();
  // The model's events enter the bridge only under the names in kEvents, so a new model event
  // needs an entry there as well as a handler.
  for (const char* name : kEvents) game->addEventListener(name, listener);
}

void sGameLGHuanghou::onCellTouched(CellPoint point) {
  if (!game || !tapSceneRules::tapAccepted(_touchEnabled, pause)) return;  // dropped, not queued
  // A scripted tap may carry any point. It is tested before `pause` is set, or a point off the
  // board could close the input with no step to open it again.
  if (!tapSceneRules::Geometry{rows, cols}.onBoard(point)) return;
  // Set before the call, so that a "stepDone" sent from within it is not overwritten afterwards.
  pause = true;
  game->onCellTouched(point);
}

CellPoint sGameLGHuanghou::tilerc(engine::Vec2 worldPoint) const {
  if (!uigrid) return {};
  auto [row, col] = uigrid->tilerc(worldPoint);
  return {row, col};
}

// `pause` stays set: the lattice is closed until a replay.
void sGameLGHuanghou::onGameOverEvent(const TapEvent& e) {
  GameBaseScene::onGameOver();
  coldPalace::countGameOver(*this, score_);
  // Reports the best, the fewest moves with this game's.
  if (game) game->save();
  coldPalace::announceGameOver(*this, score_);
  coldPalace::openGameOverPanel(*this, score_);
  board_.done(e);
}

// Ignores the reason and only asks; the replay itself runs from the confirm callback, which does
// nothing if the scene has gone by then.
void sGameLGHuanghou::onReplay(const std::string&) {
  std::weak_ptr<sGameLGHuanghou> weak = std::static_pointer_cast<sGameLGHuanghou>(shared_from_this());
  GameSceneLinks::openRestartConfirm(*this, [weak] {
    if (auto self = weak.lock()) self->_onReplay();
  });
}

// Starts over on the same lattice and the same model object, so the listeners stay registered and
// must not be added again.
void sGameLGHuanghou::_onReplay() {
  if (!game) return;
  GameBaseScene::onReplay("");
  inplay = true;
  pause = false;
  maxTile = nullptr;
  // Queued passes of the old game are dropped and its sprites leave now.
  board_.clearForReplay();
  // Comes last, so that the new game's events meet an emptied board and an open input.
  game->reset();
}

void sGameLGHuanghou::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  enterMainScene(getApp(), "sGameLGHuanghou");
}

void sGameLGHuanghou::onExit() {
  // Nothing is saved, reported or uploaded on the way out.
  if (started_) {
    board_.release();
    if (auto* audio = component<pluginAudio>()) audio->stopMusic();
    // Cleared so that a second exit without a new entry does not release the board again.
    started_ = false;
  }
  GameBaseScene::onExit();
}
