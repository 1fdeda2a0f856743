/*
 * Scans the grid for the normal tile with the highest key and tells the host about it through a
 * "maxcat" event. onBind_ takes the grid and the normal-tile test from the host; _refreshMaxTile
 * decides whether a scan is due, and refresh scans, stores the result in maxtile and emits.
 * Without a host there is no grid, so refresh returns at once.
 */
#include "app/views/plugins/pluginRecordMaxTile.h"

#include "app/configs/kvq.h"
#include "app/model/GameObject.h"
#include "app/model/TileModelHost.h"
#include "app/model/mGrid.h"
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
  // A given tile forces a new report when its key reaches the recorded one: with 7 recorded, a
  // tile of 7 or 8 rescans and a 6 does nothing. With no record, as after a replay, it does
  // nothing either.
  if (tile) {
    if (maxtile && tile->key() >= maxtile->key()) refresh(true);
    return;
  }
  refresh(false);
}

void pluginRecordMaxTile::refresh(bool hdhUsed) {
  if (!grid) return;
  TilePtr result;
  const bool trace = qv::log::enabled(qv::log::kDebug);
  for (int r = 1; r <= grid->rows(); ++r)
    for (int c = 1; c <= grid->cols(); ++c) {
      const TilePtr& t = grid->getCellContent({r, c});
      if (trace) {
        if (t) {
          qv::log::debug("pluginRecordMaxTile::_refresh", t->key());
        } else {
          qv::log::debug("pluginRecordMaxTile::_refresh", "nil");
        }
      }
      // The key test first: the normal test is asked of candidates only.
      if (t && (!result || t->key() > result->key()) && isNormalTile(*t)) result = t;
    }
  // An unchanged key stays silent unless the caller forces it. An empty result passes this test,
  // so it is reported on each scan.
  if (result && maxtile && result->key() == maxtile->key() && !hdhUsed) return;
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
