/*
 * Runs the frame of a tap game: model events pass through the batcher to handlers registered by
 * name, which change the board's sprites and then report the event done. A scene first registers
 * its handlers, then calls subscribe, which needs the model to exist. Handlers and dialog
 * callbacks hold the scene weakly, so one that fires after the scene is gone does nothing. The
 * model is saved at the game-over, on a replay and on the way out, and on a replay this has to
 * come before the reset. started_ decides whether leaving has anything to save and release.
 */
#pragma once
// The bodies of TapGameScene (see there); include only where the scene and
// its model are complete, beside the explicit instantiation.

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/boards/TileEvent.h"
#include "app/net/Request.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/play/TapGameScene.h"

template <class Scene, class Model>
std::string TapGameScene<Scene, Model>::levelName(int mode) {
  // Mode 7 gives "nm_game_7". The failure and the finish of a level both take their name from
  // here, so the two stay under one key in the analytics.
  return fmt::format("nm_game_{}", mode);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::makeUsable(bool usable, int itemid) {
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", usable}, {"itemid", itemid}});
}

template <class Scene, class Model>
std::string TapGameScene<Scene, Model>::getGameType() const {
  return kvq::GAMETYPE_NORMAL;
}

template <class Scene, class Model>
std::shared_ptr<QVView> TapGameScene<Scene, Model>::createDaojuHM() {
  return QVView::make<uiDaojuHM>(this);
}
template <class Scene, class Model>
std::shared_ptr<QVView> TapGameScene<Scene, Model>::createDaojuHDH() {
  return QVView::make<uiDaojuHDH>(this);
}
template <class Scene, class Model>
std::shared_ptr<QVView> TapGameScene<Scene, Model>::createDaojuJH() {
  return QVView::make<uiDaojuJH>(this);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::reportScoreForRank() {
  if (game) game->reportScore();
}

// Unlike reportNow, this never reports the event done: fn has to see to that itself, at once or
// when its animation ends. The cast needs the scene to be held by a shared_ptr already, so this
// can't be called from a constructor.
template <class Scene, class Model>
void TapGameScene<Scene, Model>::handle(const char* name, void (Scene::*fn)(const TapEvent&)) {
  std::weak_ptr<Scene> weak = std::static_pointer_cast<Scene>(shared_from_this());
  board_.bridge->registerHandler(name, [weak, fn](const TapEvent& e) {
    if (auto self = weak.lock()) ((*self).*fn)(e);
  });
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::reportNow(const char* name, std::function<void(Scene&, const TileEvent&)> fn) {
  std::weak_ptr<Scene> weak = std::static_pointer_cast<Scene>(shared_from_this());
  board_.bridge->registerHandler(name, [weak, fn](const TapEvent& e) {
    auto self = weak.lock();
    if (!self) return;
    // The sprite work runs first and the report follows, so the batcher hears "done" only once fn
    // has returned. fn must therefore not start anything that the next event has to wait for.
    fn(*self, TapBoard::payload(e));
    self->board_.done(e);
  });
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::registerSharedHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<TapGameScene> weak = std::static_pointer_cast<TapGameScene>(shared_from_this());
  reportNow("delete", [](Scene& s, const TileEvent& p) {
    // The cell is read from the tile itself; take hands over the sprite found there and freeSprite
    // disposes of it. An event without a tile changes nothing but is still reported done.
    if (p.tile) s.board_.freeSprite(s.board_.take(p.tile->position()));
  });
  reportNow("score", [](Scene& s, const TileEvent& p) { s._setCurScore(p.number); });
  reportNow("bestscore", [](Scene& s, const TileEvent& p) {
    // The new best is stored before the test for a new mode runs on the same number.
    s._setBestScore(p.number);
    s._testIfUnlockNewMode(p.number);
  });
  reportNow("deltascore", [](Scene& s, const TileEvent& p) {
    if (p.tile) s.board_.showFloater(p.number, p.tile->position());
  });
  // An event marked emptyList passes null to the marker, even if it carries a tile.
  reportNow("maxcat", [](Scene& s, const TileEvent& p) { s.board_.moveMarker(p.emptyList ? nullptr : p.tile); });
  // No sprite work belongs to this event, but it needs a handler so that it is reported done like
  // the others.
  reportNow("onBatchDone", [](Scene&, const TileEvent&) {});
  // Registered directly and not through reportNow, because shrinkAway receives the event and
  // reports it once the sprite has gone. An immediate report would let later events run during the
  // shrinking.
  b.registerHandler("unnewtile", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.shrinkAway(e, TapBoard::payload(e).tile);
  });
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::subscribe(std::span<const char* const> events) {
  board_.listenTo(*game, events);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::recordGameOver() {
  umeng::failLevel(levelName(gamemode_));
  if (auto* ga = component<pluginGA>()) ga->gaOnGameOver(score_);
  uifunc::dispatchEvent(kvq::EVT_GAME_NM_GAMEOVER, nlohmann::json::array({confJson_}));
  if (game) {
    game->reportScore();
    game->save();
  }
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::onReplay(const std::string&) {
  std::weak_ptr<TapGameScene> weak = std::static_pointer_cast<TapGameScene>(shared_from_this());
  // The question is answered later, so only a weak pointer waits with it. onReplayConfirmed runs
  // after _onReplay even when that returned early for want of a game.
  GameSceneLinks::openRestartConfirm(*this, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->_onReplay();
    self->onReplayConfirmed();
  });
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::_onReplay() {
  if (!game) return;
  GameBaseScene::onReplay("");
  // Saved while the model still holds the old game; after reset below there would be only the new
  // one to save.
  game->save();
  pause = false;
  maxTile = nullptr;
  // Queued batches of the old game are dropped and its sprites leave the
  // board now, so the model's deletions find nothing left to free.
  board_.clearForReplay();
  onReplayCleared();
  game->reset();
  // The new game starts with the HM button off and the other two on, whatever state the old game
  // left them in.
  makeUsable(false, kvq::ITEMID_HM);
  makeUsable(true, kvq::ITEMID_JH);
  makeUsable(true, kvq::ITEMID_HDH);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::onBack() {
  if (auto* ga = component<pluginGA>()) ga->gaOnExit();
  if (auto* audio = component<pluginAudio>()) audio->stopMusic();
  enterMainScene(getApp(), Scene::kClassName);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::onExit() {
  // False when the scene never got as far as starting, and again after a first exit, so the level
  // is finished and the game saved once per start. The base class's exit runs in either case.
  if (started_) {
    umeng::finishLevel(levelName(gamemode_));
    onLeaving();
    if (game) {
      game->save();
      game->reportScore();
    }
    board_.release();
    // The upload is asked for after the save above, so that the archive can include this game's
    // last state.
    Request::uploadCloudArchiveForce();
    started_ = false;
  }
  GameBaseScene::onExit();
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::traverse(const typename DaojuDelegate::TraverseFn& fn) {
  board_.traverse(rows, cols, fn);
}

template <class Scene, class Model>
void TapGameScene<Scene, Model>::resetTileAt(int x, int y) {
  board_.resetSprite({x, y});
}
