#include "app/views/scenes/play/sGameLGHuanghou.h"

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGameLGHuanghou.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/scenes/play/coldPalace.h"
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
    if (!audio || !conf_ || !p.tile) return;
    const std::string voice = jxUtils::effect(*conf_, std::to_string(p.tile->score()));
    if (engine::FileUtils::getInstance()->isFileExist(voice)) audio->playEffect(voice);
  };
}
sGameLGHuanghou::~sGameLGHuanghou() = default;

void sGameLGHuanghou::createMGame() { game = mGameLGHuanghou::create(guanka_, rows, cols, getGameType()); }

// The point's own box is its button; "lenggong/zhuwang" on every point.
void sGameLGHuanghou::buildBoard() {
  createGrid(1.0);
  const float sc = static_cast<float>(scale);
  uigrid->traverse([&](int r, int c) {
    auto point = qv::ui::newSprite(coldPalace::kCellImage);
    point->setName("cellbg");
    point->setScale(sc);
    uigrid->addTile(point, {r, c});
    point->setLocalZOrder(-2);
  });
}

void sGameLGHuanghou::registerHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<sGameLGHuanghou> weak = std::static_pointer_cast<sGameLGHuanghou>(shared_from_this());
  for (const char* name : {"newtile", "undelete"})
    b.registerHandler(name, [weak](const TapEvent& e) {
      if (auto self = weak.lock()) self->board_.popIn(e, TapBoard::payload(e).tile);
    });
  show_.listen(weak);
  b.registerHandler("unnewtile", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.shrinkAway(e, TapBoard::payload(e).tile);
  });
  reportNow("stepDone", [](coldPalaceTapScene& s, const TileEvent&) { s.pause = false; });
  registerSharedHandlers(*game, kEvents);
}

void sGameLGHuanghou::beginGame() {
  game->begin();
  inplay = true;
}

void sGameLGHuanghou::tapModel(CellPoint point) {
  if (game) game->onCellTouched(point);
}

void sGameLGHuanghou::saveBest() {
  if (game) game->save();
}

// The game is not saved before the new board.
void sGameLGHuanghou::_onReplay() {
  if (!game) return;
  inplay = true;
  game->reset();
}

CellPoint sGameLGHuanghou::tilerc(engine::Vec2 worldPoint) const {
  if (!uigrid) return {};
  auto [row, col] = uigrid->tilerc(worldPoint);
  return {row, col};
}
