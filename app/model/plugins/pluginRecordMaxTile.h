#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"

class mGrid;
class TileModelHost;

// Follows the largest normal tile on the board (the highest key among the
// tiles the host calls normal; the first in row-major order on a tie) and
// emits "maxcat" {tile}, or "maxcat" with emptyList when there is none, when
// it changes. Not the model's largest-score record.
class pluginRecordMaxTile : public Component {
 public:
  static constexpr const char* kName = "pluginRecordMaxTile";
  pluginRecordMaxTile();

  // reason: one of kvq::EVT_MGAME_BEGIN, _STEP, _REPLAY, _HM_USED, _HDH_USED;
  // tile: the deleted tile, with EVT_MGAME_HDH_USED only.
  void _refreshMaxTile(std::string_view reason, const TilePtr& tile = nullptr);

  TilePtr maxtile;
  mGrid* grid = nullptr;
  std::function<bool(const mTile&)> isNormalTile;

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;

 private:
  void refresh(bool hdhUsed);
  TileModelHost* host_ = nullptr;
};
