/*
 * Runs a tap-converge game on a lattice of points, with the model deciding each step and the scene
 * showing it. Entry builds the lattice, the model and the handlers in that order, since each needs
 * the one before, and then starts the game. A tap closes input through pause and goes to the
 * model, whose events travel through the batcher in board_ to the handlers here and in show_. For
 * a merge, show_ calls back into onMerged(), which adds the particle, the voice and the unlock
 * tests to the slide. Input opens again with "stepDone".
 */
#include "app/model/boards/mGame3.h"
#include "app/views/scenes/play/sGameHuanghou.h"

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
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/plugins/pluginParticlePool.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"

QV_REGISTER_VIEW(sGameHuanghou)

template class DaojuDelegateOnModel<sGameHuanghou>;
// Together with the extern declarations in the header, this keeps the instantiation of both
// templates in this one file.
template class TapGameScene<sGameHuanghou, mGame3>;

namespace {

constexpr const char* kEvents[] = {"newtile",    "move",           "merge",    "delete",      "gameover",
                                   "score",      "bestscore",      "stepDone", "onBatchDone", "unnewtile",
                                   "unmove",     "unmerge",        "undelete", "switch",      "unswitch",
                                   "deltascore", "validOperation", "newgame",  "maxcat"};

}  // namespace

// The show takes a function for its slide times, so a slide's length is worked out per move. The
// callback is stored in a member of the scene and therefore uses plain this, where the batcher's
// handlers hold a weak pointer.
sGameHuanghou::sGameHuanghou() : show_(board_, {tapSceneRules::convergeSlideTime, true}) {
  show_.onMerged = [this](const TileEvent& merge, engine::Sprite* made, float delay) { onMerged(merge, made, delay); };
}
sGameHuanghou::~sGameHuanghou() = default;

// Reads rows and cols, so entry must have copied them from the rule table already.
void sGameHuanghou::createMGame() { game = mGame3::create(guanka_, rows, cols, getGameType()); }
// --- entry -------------------------------------------------------------------------

void sGameHuanghou::onEnterTransitionDidFinish() {
  removeAllChildren();
  GameBaseScene::onEnterTransitionDidFinish();
  qv::log::debug("sGameHuanghou - lattice about to be built", gamemode_);
  umeng::startLevel(levelName(gamemode_));
  gameconf = GameConf::lookup(gamemode_);
  // Leaving here creates no model and doesn't set started_; taps are then dropped by the null test
  // in onCellTouched().
  if (!gameconf) {
    qv::log::error("sGameHuanghou - no rule table for the mode", gamemode_);
    return;
  }
  rows = gameconf->rows();
  cols = gameconf->cols();
  scale = gameconf->scale();
  // The board node first: the batcher's clock stands on it.
  buildLattice();
  createMGame();
  registerHandlers();
  // The game-over orchestration and the collection (the god killer comes
  // with the item bar).
  addComponent(pluginOnGameOver::kName);
  illustrated_ = GameSceneLinks::charIllustrated(*this);
  setupUIAroundHuanghou();
  // All state is set before begin(), because the handlers are already subscribed and events of the
  // opening may change it. A reset after begin() would wipe out, for example, the isNewGame that
  // "newgame" sets.
  isNewGame = false;
  anyValidOperation = false;
  pause = false;
  maxTile = nullptr;
  board_.bridge->clear();
  inplay = true;
  started_ = true;
  game->begin();
  if (auto* audio = component<pluginAudio>())
    audio->playMusicIfNotPlaying(jxUtils::backgroundMusic(gameSceneRules::musicFor(getGameType(), conf_->music())));
  uifunc::dispatchEvent(daojuEvents::kSetTileScale, scale);
}

// Draws the points and their dotted links, then hands the grid to board_. It needs gameconf, rows,
// cols and scale.
void sGameHuanghou::buildLattice() {
  const tapSceneRules::Geometry g{rows, cols, scale, 35};
  // The scene owns the grid and the grid owns this callback, so a strong pointer here would keep
  // both alive for good.
  std::weak_ptr<sGameHuanghou> weak = std::static_pointer_cast<sGameHuanghou>(shared_from_this());
  // The point's own box is its button.
  uigrid = TapBoard::createGrid(g, 1.0, [weak](CellPoint point) {
    if (auto self = weak.lock()) self->onCellTouched(point);
  });
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  uigrid->setPosition({win.width / 2, win.height * 0.45f});
  addChild(uigrid);
  const float sc = static_cast<float>(scale);
  const float colStep = g.cell().width;
  // The border lies both above and below a row, so it counts twice between neighbouring rows: a
  // cell 100 high with a border of 20 puts the rows 140 apart.
  const float rowStep = g.cell().height + 2 * g.border().height;
  uigrid->traverse([&](int r, int c) {
    auto dot = qv::ui::newSprite("dadian");
    dot->setName("dadian");
    dot->setScale(sc);
    uigrid->addTile(dot, {r, c});
    // The negative order keeps the lattice behind the tiles and other nodes of a higher order. It
    // is set after addTile(), so it holds whatever order that call may give.
    dot->setLocalZOrder(-2);
    const engine::Vec2 at = uigrid->pos({r, c});
    // Five small dots towards the right and downwards neighbours, evenly
    // spread with a margin at both ends.
    for (int k = 1; k <= 5; ++k) {
      // Dividing by 6 leaves out both ends: with a step of 120 the dots stand at 20, 40, 60, 80
      // and 100, and none covers a large dot. A point draws only its right and lower links, so a
      // link shared by two neighbours is drawn once.
      const float f = static_cast<float>(k) / 6.f;
      if (c < cols) {
        auto d = qv::ui::newSprite("xiaodian");
        d->setName("xiaodian");
        d->setScale(sc);
        d->setPosition({at.x + colStep * f, at.y});
        d->setLocalZOrder(-2);
        uigrid->addChild(d);
      }
      if (r < rows) {
        auto d = qv::ui::newSprite("xiaodian");
        d->setName("xiaodian");
        d->setScale(sc);
        // The y axis points up, so the dots of the lower link are reached by subtracting.
        d->setPosition({at.x, at.y - rowStep * f});
        d->setLocalZOrder(-2);
        uigrid->addChild(d);
      }
    }
  });
  board_.attach(uigrid.get(), gameconf, scale, mPlayerSettings::isNamecardShowedInGame().value_or(false));
}

// Each handler takes a weak pointer or goes through a helper, and the subscription comes after all
// of them, so no followed event arrives before its handler exists.
void sGameHuanghou::registerHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<sGameHuanghou> weak = std::static_pointer_cast<sGameHuanghou>(shared_from_this());
  b.registerHandler("newtile", [weak](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    const auto& p = TapBoard::payload(e);
    // popIn() also starts the animation and settles the batch, so it runs even without a
    // collection. The unlock test needs the sprite it returns and is skipped when there is none.
    auto* s = self->board_.popIn(e, p.tile);
    if (s && self->illustrated_) self->illustrated_->tryUnlockCharIllustrated(self->gamemode_, p.tile, s);
  });
  // A tile brought back by an undo pops in like a new one but isn't put to the collection again.
  b.registerHandler("undelete", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.popIn(e, TapBoard::payload(e).tile);
  });
  show_.listen(weak);
  registerSharedHandlers();
  reportNow("validOperation", [](sGameHuanghou& s, const TileEvent&) {
    makeUsable(true, kvq::ITEMID_HM);
    s.anyValidOperation = true;
  });
  reportNow("stepDone", [](sGameHuanghou& s, const TileEvent&) { s.pause = false; });
  reportNow("newgame", [](sGameHuanghou& s, const TileEvent&) {
    s.onNewGame(true);
    s.isNewGame = true;
  });
  handle("gameover", &sGameHuanghou::onGameOverEvent);
  subscribe(kEvents);
}

// --- input -------------------------------------------------------------------------

void sGameHuanghou::onCellTouched(CellPoint point) {
  if (!game || !tapSceneRules::tapAccepted(_touchEnabled, pause)) return;  // dropped, not queued
  if (!tapSceneRules::Geometry{rows, cols}.onBoard(point)) return;
  pause = true;
  game->onCellTouched(point);
}

// --- handlers --------------------------------------------------------------------------

// The new tile of a merge: the particle when it appears; at once the largest
// tile, the god hook, the voice and the collection.
void sGameHuanghou::onMerged(const TileEvent& p, engine::Sprite* made, float delay) {
  const CellPoint target = p.tile->position();
  const engine::Vec2 to = uigrid->pos({target.x, target.y});
  std::weak_ptr<sGameHuanghou> weak = std::static_pointer_cast<sGameHuanghou>(shared_from_this());
  // The target position is copied now, because the tile may have moved on when the delay ends. The
  // scene, the pool and the grid are tested again at that time, since the player may have left
  // meanwhile.
  board_.after(delay, [weak, to] {
    auto self = weak.lock();
    if (!self || !self->particlePool_ || !self->uigrid) return;
    if (auto particle = self->particlePool_->createParticle()) {
      particle->setPosition(to);
      self->uigrid->addChild(particle);
    }
  });
  maxTile = p.tile2;
  _testIfUnlockGodMode();
  if (auto* audio = component<pluginAudio>(); audio && conf_) {
    const std::string voice = jxUtils::effect(*conf_, std::to_string(p.tile->score()));
    if (engine::FileUtils::getInstance()->isFileExist(voice)) audio->playEffect(voice);
  }
  if (illustrated_) illustrated_->tryUnlockCharIllustrated(gamemode_, p.tile, made);
}

// The batch is reported as done before the tip opens, so the batcher doesn't wait for the player.
// The tip still has to come before the reset of anyValidOperation, which it is given.
void sGameHuanghou::onGameOverEvent(const TapEvent& e) {
  GameBaseScene::onGameOver();
  tryUnlockEnding();
  board_.done(e);
  if (auto* plugin = component<pluginOnGameOver>()) plugin->popupGameOverTip(anyValidOperation, maxTile);
  anyValidOperation = false;
  recordGameOver();
}

// --- items, leaving -------------------------------------------------------------

void sGameHuanghou::onDaojuReallyUsed(long long itemId) {
  anyValidOperation = true;
  if (game) game->checkGameOver();
  GameBaseScene::onDaojuReallyUsed(itemId);
  if (auto* ga = component<pluginGA>()) ga->gaOnUseDaoju(itemId);
}

void sGameHuanghou::onLeaving() {
  if (auto* audio = component<pluginAudio>()) audio->stopMusic();
}
