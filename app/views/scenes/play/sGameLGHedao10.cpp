#include "app/views/scenes/play/sGameLGHedao10.h"

#include "app/AppBase.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGameLGHedao10.h"

QV_REGISTER_VIEW(sGameLGHedao10)

namespace {

// The events the scene follows, in the order it subscribes to them.
constexpr const char* kEvents[] = {"newtile",     "IDLE",  "TRAVERSE",  "move",     "merge", "cancelHighlight",
                                   "onBatchDone", "score", "bestscore", "gameover", "delete"};

}  // namespace

// The highlight sits 3 points right of the middle of the tile's bottom edge.
sGameLGHedao10::sGameLGHedao10() : show_(board_, {kHighlightImage, {3, 0}}) {}
sGameLGHedao10::~sGameLGHedao10() = default;

void sGameLGHedao10::createMGame() { game = mGameLGHedao10::create(guanka_, rows, cols, getGameType()); }

// Cell buttons 1.5 cell heights high.
void sGameLGHedao10::buildBoard() { createGrid(1.5); }

void sGameLGHedao10::registerHandlers() {
  auto& b = *board_.bridge;
  std::weak_ptr<sGameLGHedao10> weak = std::static_pointer_cast<sGameLGHedao10>(shared_from_this());

  b.registerHandler("newtile", [weak](const TapEvent& e) {
    if (auto self = weak.lock()) self->board_.popIn(e, TapBoard::payload(e).tile);
  });
  reportNow("IDLE", [](coldPalaceTapScene& s, const TileEvent&) { s.pause = false; });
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
    if (auto self = weak.lock()) self->board_.done(e, self->show_.unhighlightAll(0.1f) ? 0.1f : 0.f);
  });
  show_.listen(weak, false);
  registerSharedHandlers(*game, kEvents);
}

void sGameLGHedao10::beginGame() { game->begin(); }

void sGameLGHedao10::tapModel(CellPoint cell) {
  if (game) game->onCellTouched(cell);
}

void sGameLGHedao10::saveBest() {
  if (game) game->save();
}

// The best is reported again before the new board.
void sGameLGHedao10::_onReplay() {
  if (!game) return;
  game->save();
  game->reset();
}
