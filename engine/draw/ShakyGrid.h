#pragma once

#include <memory>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

// Stand-in for the shaking-grid effect: the node trembles around its place by
// up to `range` points on each axis for the duration, then stands where it was.
class ShakyGrid : public ActionInterval {
 public:
  static std::shared_ptr<ShakyGrid> create(float duration, int range);
  ShakyGrid(float duration, int range) : ActionInterval(duration), range_(range) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  int range_;
  Vec2 origin_;
};

}  // namespace engine
