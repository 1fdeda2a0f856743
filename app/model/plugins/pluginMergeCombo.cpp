/*
 * Keeps the merge count on the tiles themselves and only the time of the last swipe here. The
 * check must run before the merges of a swipe, since it clears old counts that the merges would
 * otherwise build on.
 */
#include "app/model/plugins/pluginMergeCombo.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/components/GameObject.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mGrid.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"

pluginMergeCombo::pluginMergeCombo() {
  defineMethod("mcOnBeginGame", this, &pluginMergeCombo::mcOnBeginGame);
  defineMethod("mcOnReplay", this, &pluginMergeCombo::mcOnReplay);
  defineMethod("mcCheckIfTimeout", this, &pluginMergeCombo::mcCheckIfTimeout);
  defineMethod("mcUpdateMergeCombo", this, &pluginMergeCombo::mcUpdateMergeCombo);
}

std::vector<std::string> pluginMergeCombo::_exportedMethods() {
  return {"mcOnBeginGame", "mcOnReplay", "mcCheckIfTimeout", "mcUpdateMergeCombo"};
}

void pluginMergeCombo::onBind_() {
  host_ = dynamic_cast<TileModelHost*>(target);
  grid = host_ ? host_->hostGrid() : nullptr;
}

void pluginMergeCombo::mcOnBeginGame() { lasttime = 0; }

void pluginMergeCombo::mcOnReplay() { lasttime = 0; }

void pluginMergeCombo::mcCheckIfTimeout() {
  const double now = engine::clock::processTime();
  const double elapsed = now - lasttime;
  const bool timeout = elapsed > dt;
  // The test is strict: a gap of exactly dt keeps the counts. Without a grid nothing is cleared,
  // but the clock still moves on.
  if (timeout && grid) {
    for (int r = 1; r <= grid->rows(); ++r)
      for (int c = 1; c <= grid->cols(); ++c)
        if (mTile* t = grid->tileAt(r, c)) t->combo = 0;
  }
  qv::log::debug("pluginMergeCombo::mcCheckIfTimeout - ", timeout, elapsed);
  // Set on every swipe, so the gap is measured between neighbours: swipes at 1.0, 1.4 and 1.8 keep
  // one chain alive.
  lasttime = now;
}

void pluginMergeCombo::mcUpdateMergeCombo(const TilePtr& product, const TilePtr& standing, const TilePtr& moving) {
  if (!product) return;
  const int a = standing ? standing->combo : 0;
  const int b = moving ? moving->combo : 0;
  // Two tiles with count 0 give 1, which emits nothing; merging that product with another 0 gives
  // 2, which emits "combo".
  product->combo = 1 + std::max(a, b);
  if (qv::log::enabled(qv::log::kDebug)) {
    qv::log::debug(fmt::format("{} {} {} pluginMergeCombo::mcUpdateMergeCombo - key[{}] x[{}] y[{}] combo[{}]", a, b,
                               product->combo, product->key(), product->x, product->y, product->combo));
  }
  if (product->combo > 1) {
    qv::log::debug("boom!", product->combo);
    if (host_) {
      auto p = TileEventRef::make();
      p->tile = product;
      p->number = product->combo;
      host_->_emit("combo", p);
    }
  }
}

QV_REGISTER_COMPONENT(pluginMergeCombo)
