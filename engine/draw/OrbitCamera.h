#pragma once

#include <memory>

#include "engine/Action.h"

namespace engine {

// Stand-in for the 3D orbit camera the card flip uses: the turn is drawn as a
// horizontal squash of the node. With angle X 90 (the card's case) a change of
// 45 degrees of angle Z takes the face from full width to edge-on (or back);
// otherwise the width follows |cos(angle Z)|. The full width is the node's y
// scale (cards are scaled evenly).
class OrbitCamera : public ActionInterval {
 public:
  static std::shared_ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                             float deltaAngleZ, float angleX, float deltaAngleX);
  OrbitCamera(float duration, float angleZ, float deltaAngleZ, float angleX)
      : ActionInterval(duration), angleZ_(angleZ), deltaZ_(deltaAngleZ), angleX_(angleX) {}
  void update(float t) override;
  // The width factor for an angle Z (degrees).
  float widthFactor(float angleZ) const;

 private:
  float angleZ_, deltaZ_, angleX_;
};

}  // namespace engine
