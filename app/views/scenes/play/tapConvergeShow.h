#pragma once
// The animations of a tap-converge lattice (mode 7), shared by the normal,
// weekly and cold-palace scenes: a tile sliding to its point (and back on an
// undo), the tiles of a pass converging on the tapped point where the new
// tile appears, and the undo of a merge. Each call plays one batched event
// on the TapBoard and reports it done when its part of the show is over.

#include <functional>
#include <memory>

#include "app/views/scenes/play/TapBoard.h"

namespace engine {
class Sprite;
}

class tapConvergeShow {
 public:
  struct Look {
    // Slide time over d steps.
    std::function<float(int)> slideTime;
    // A forward slide slows down towards its point (a quartic ease-out).
    bool easedSlide = true;
  };

  tapConvergeShow(TapBoard& board, Look look);

  // Hears a merge once the new tile's sprite stands on the point (it appears
  // `delay` seconds later, once the others have converged).
  std::function<void(const TileEvent& merge, engine::Sprite* made, float delay)> onMerged;

  // Plays "move", "unmove", "merge", "unmerge", "switch" and "unswitch" of
  // the board's batcher while `owner` (the scene) is alive.
  void listen(std::weak_ptr<const void> owner);

  // A "move" (back = false) or "unmove" (back = true).
  void slide(const TapEvent& e, bool back);
  void merge(const TapEvent& e);
  void unmerge(const TapEvent& e);
  // "switch" and "unswitch": the two tiles change places.
  void swap(const TapEvent& e);

 private:
  float slideTimeOf(int d) const { return d > 0 ? look_.slideTime(d) : 0.f; }
  // The slide time of the farthest of the tiles from the event's point.
  float convergeTime(const TileEvent& p) const;

  TapBoard& board_;
  Look look_;
};
