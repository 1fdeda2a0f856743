#pragma once
// The sprites of a game board, kept for reuse: each tile view and the name
// card on it are sprites taken from the pool, and a tile that leaves the
// board goes back into it, so that steps that merge and spawn tiles do not
// create and destroy sprites all the time.
//
// The pool starts empty and has no capacity: it makes one sprite whenever a
// sprite is asked for and none is free (a debug line), and never shrinks
// before cleanup().
// It holds its own reference to every sprite it made, in the scene or not; a
// free sprite has no parent. A sprite handed out again keeps what the reset
// does not touch (position, anchor, rotation, colour, flips, its last frame).
//
// Taking back (recycle), by the node's exact kind:
//   - a plain layer: each child is taken back; the layer itself stays;
//   - a plain sprite of this pool: its children first, then the reset (scale
//     1, opacity 255, visible, z-orders 0, removed from its parent, which
//     stops its actions) and it is free again;
//   - anything else (labels, particles, widgets): left untouched, children
//     included.
// A plain sprite the pool did not make, or one already free, is left
// untouched with a warning; so is everything after cleanup().

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

class SpritePool {
 public:
  SpritePool() = default;
  // The argument some scenes pass (rows x columns x 2) is ignored.
  explicit SpritePool(int /*ignoredSizeHint*/) {}
  ~SpritePool();
  SpritePool(const SpritePool&) = delete;
  SpritePool& operator=(const SpritePool&) = delete;

  // A sprite from the pool showing the named frame of the frame cache (the
  // frame's sheet is reloaded once when the frame is missing; a frame still
  // missing leaves the sprite's frame as it was, with a warning).
  std::shared_ptr<engine::Sprite> spriteWithFrame(const std::string& frameName);
  // spriteWithFrame, and where the package lacks the frame, a 100 x 100
  // sprite without texture with the labelled square of the name on it
  // (named "__missing_image").
  std::shared_ptr<engine::Sprite> pooledSprite(const std::string& frameName);
  // A sprite from the pool as it comes (its children removed).
  std::shared_ptr<engine::Sprite> get_or_create();
  // Takes the sprites of a node tree back (see above). No node: nothing.
  void recycle(engine::Node* node);
  // recycle(node), then the node leaves its parent. A missing node is a
  // programming error (qv::AssertionError "SpritePool:remove() - node is nil").
  void remove(engine::Node* node);
  // The reset applied to every sprite taken back.
  static void resetProperties(engine::Sprite& sprite);
  // Releases every sprite the pool holds; sprites still in the scene live on
  // with their parents. The pool is finished afterwards: it keeps nothing
  // more and hands out sprites it does not keep.
  void cleanup();

  std::size_t availCount() const { return free_.size(); }
  std::size_t inuseCount() const { return owned_.size() - free_.size(); }
  bool owns(const engine::Node* node) const { return owned_.count(node) > 0; }
  bool isFree(const engine::Node* node) const;

 private:
  struct Entry {
    std::shared_ptr<engine::Sprite> sprite;
    bool free = false;
  };
  void takeBackSprite(engine::Sprite* sprite);
  void recycleChildren(engine::Node& parent);

  std::unordered_map<const engine::Node*, Entry> owned_;
  std::vector<engine::Sprite*> free_;
  bool finished_ = false;
};
