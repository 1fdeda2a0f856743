#pragma once
// The tile-swap item: in use mode every tile wobbles under a tap catcher and
// the selection states (uiDaojuJHStates.h) take the taps: two tiles that may
// be swapped are swapped on the scene and the copy is consumed 0.3 s later;
// an obstacle ends use mode at once, the same tile twice 0.3 s later, both
// without a use. The chosen first tile pulses at the board's tile scale
// ("SetTileScale", 1 until the scene sends it). It needs its scene.

#include <memory>
#include <optional>

#include "app/views/controls/uiDaoju.h"
#include "app/views/controls/uiDaojuJHStates.h"

class uiDaojuJH : public uiDaoju, public SwapContext {
 public:
  explicit uiDaojuJH(DaojuDelegate* scene, std::optional<long long> fixedNum = std::nullopt);

  void setScale(float scale) { tileScale_ = scale; }
  float tileScale() const { return tileScale_; }
  // Puts the tile's sprite back in place, then pulses it without end.
  void scaleSpTile(const TilePtr& tile, float scale);
  void onCancel() override;
  void _onConfirmToUse(engine::Vec2 point);
  void _disableMask() { maskEnabled_ = false; }
  StateBase* state() const { return state_.get(); }

  // SwapContext
  void toast(const std::string& text) override;
  TilePtr modelTileAt(int x, int y) override;
  void pulseTile(const TilePtr& tile) override { scaleSpTile(tile, tileScale_); }
  void switchTiles(const TilePtr& a, const TilePtr& b) override;
  void disableMask() override { _disableMask(); }
  void later(std::function<void()> fn, float seconds) override { _later(std::move(fn), seconds); }
  void done() override;
  void cancel() override { onCancel(); }
  void changeToState(std::shared_ptr<StateBase> state) override;

 protected:
  void afterCreate() override;
  void _onUse() override;

 private:
  float tileScale_ = 1;
  bool maskEnabled_ = false;
  std::shared_ptr<StateBase> state_;
};
