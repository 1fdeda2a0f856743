#pragma once

#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/boards/mTile.h"

class mGrid;
class TileModelHost;

// Counts merge chains over quick successive swipes. A product's `combo` is
// one more than the larger count of its two sources; when a swipe starts more
// than `dt` seconds of processor time (engine::clock::processTime) after the
// previous one, every tile's count returns to 0. A count above 1 emits
// "combo" {tile = product, number = count} through the host.
class pluginMergeCombo : public Component {
 public:
  static constexpr const char* kName = "pluginMergeCombo";
  pluginMergeCombo();

  // Restart the clock (lasttime = 0) at the start of a game and on replay.
  void mcOnBeginGame();
  void mcOnReplay();
  // At the start of every swipe.
  void mcCheckIfTimeout();
  // After every merge of a swipe.
  void mcUpdateMergeCombo(const TilePtr& product, const TilePtr& standing, const TilePtr& moving);

  double dt = 0.5;
  mGrid* grid = nullptr;
  double lasttime = 0;

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;

 private:
  TileModelHost* host_ = nullptr;
};
