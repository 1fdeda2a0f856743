#include "app/model/plugins/pluginRecordMaxTile.h"

#include "app/components/GameObject.h"
#include "app/configs/kvq.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mGrid.h"
#include "app/utilities/qvLog.h"

pluginRecordMaxTile::pluginRecordMaxTile() {
  defineMethod("_refreshMaxTile", qv::makeMethod(std::function<void(std::string, TilePtr)>(
                                      [this](std::string reason, TilePtr tile) { _refreshMaxTile(reason, tile); })));
}

std::vector<std::string> pluginRecordMaxTile::_exportedMethods() { return {"_refreshMaxTile"}; }

void pluginRecordMaxTile::onBind_() {
  host_ = dynamic_cast<TileModelHost*>(target);
  grid = host_ ? host_->hostGrid() : nullptr;
  if (host_) {
    TileModelHost* h = host_;
    isNormalTile = [h](const mTile& t) { return h->isNormalTile(t).value_or(false); };
  } else {
    isNormalTile = [](const mTile&) { return false; };
  }
}

void pluginRecordMaxTile::_refreshMaxTile(std::string_view reason, const TilePtr& tile) {
  if (reason == kvq::EVT_MGAME_REPLAY) maxtile.reset();
  if (tile) {
    if (maxtile && tile->key() >= maxtile->key()) refresh(true);
    return;
  }
  refresh(false);
}

void pluginRecordMaxTile::refresh(bool hdhUsed) {
  if (!grid) return;
  // Runs after every step: the scan uses plain pointers and takes a shared
  // reference only to the tile it keeps.
  mTile* best = nullptr;
  const int n = grid->cellCount();
  if (qv::log::enabled(qv::log::kDebug)) {
    for (int i = 0; i < n; ++i) {
      if (mTile* t = grid->tileAtIndex(i)) {
        qv::log::debug("pluginRecordMaxTile::_refresh", t->key());
      } else {
        qv::log::debug("pluginRecordMaxTile::_refresh", "nil");
      }
    }
  }
  // The first tile of the largest key, asked whether it is normal; only when
  // it is not does the scan ask every candidate.
  int top = -1, topKey = -1;
  for (int i = 0; i < n; ++i) {
    const mTile* t = grid->tileAtIndex(i);
    const int k = t ? t->key() : -1;
    if (k > topKey) {
      topKey = k;
      top = i;
    }
  }
  if (top >= 0 && isNormalTile(*grid->tileAtIndex(top))) {
    best = grid->tileAtIndex(top);
  } else {
    for (int i = 0; i < n; ++i) {
      mTile* t = grid->tileAtIndex(i);
      // The key test first: the normal test is asked of candidates only.
      if (t && (!best || t->key() > best->key()) && isNormalTile(*t)) best = t;
    }
  }
  if (best && maxtile && best->key() == maxtile->key() && !hdhUsed) return;
  TilePtr result = best ? grid->getCellContent(best->position()) : TilePtr();
  maxtile = result;
  auto p = TileEventRef::make();
  if (result) {
    p->tile = result;
    qv::log::debug("pluginRecordMaxTile - maxcat", result->key(), result->x, result->y);
  } else {
    p->emptyList = true;
    qv::log::debug("pluginRecordMaxTile - maxcat none");
  }
  if (host_) host_->_emit("maxcat", p);
}

QV_REGISTER_COMPONENT(pluginRecordMaxTile)
