#pragma once
// The animations of a tap-group board (mode 11), shared by the normal,
// weekly and cold-palace scenes: the highlight of a group, its merge onto the
// tapped cell, the fall of the tiles above with the new ones dropping in, and
// the undo of both. Each call plays one batched event on the TapBoard and
// reports it done when its part of the show is over.

#include <functional>
#include <memory>
#include <vector>

#include "app/model/boards/mTile.h"
#include "app/views/scenes/play/TapBoard.h"
#include "engine/Types.h"

class tapGroupShow {
 public:
  // What the highlight of a group looks like: the picture behind each tile
  // and where it sits from the middle of the tile's bottom edge.
  struct Look {
    const char* highlightImage = "lotus";
    engine::Vec2 highlightOffset{0, 0};
  };

  tapGroupShow(TapBoard& board, Look look);

  // Hears every tile that came onto the board by a merge or a fall (the
  // collection's key set of the normal scene).
  std::function<void(const TilePtr&)> onArrived;

  // Plays "merge" and "move" of the board's batcher (with `undo`, also
  // "unmerge" and "unmove") while `owner` (the scene) is alive.
  void listen(std::weak_ptr<const void> owner, bool undo);

  // The group's tiles rise a little and grow, the picture fading in behind.
  void highlight(const std::vector<TilePtr>& group, float seconds);
  // Every highlighted tile back down; false when none was highlighted.
  bool unhighlightAll(float seconds);

  void merge(const TapEvent& e);
  void move(const TapEvent& e);
  void unmove(const TapEvent& e);
  void unmerge(const TapEvent& e);

 private:
  float scale() const { return static_cast<float>(board_.scale()); }

  TapBoard& board_;
  Look look_;
};
