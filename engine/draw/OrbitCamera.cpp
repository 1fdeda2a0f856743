/*
 * Fakes a camera turn by scaling a node's x axis by the cosine of the current angle.
 */
#include "engine/draw/OrbitCamera.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

// The unnamed radius and angle X change arguments are accepted but have no effect.
std::shared_ptr<OrbitCamera> OrbitCamera::create(float duration, float, float, float angleZ, float deltaAngleZ,
                                                 float angleX, float) {
  return std::make_shared<OrbitCamera>(duration, angleZ, deltaAngleZ, angleX);
}

float OrbitCamera::widthFactor(float z) const {
  constexpr float kDeg = 3.14159265358979f / 180.f;
  float k = std::fabs(angleX_ - 90.f) < 1e-3f ? 2.f : 1.f;
  return std::fabs(std::cos(z * k * kDeg));
}

void OrbitCamera::update(float t) {
  if (!target_) return;
  // Scale Y is not written here, so reading it afresh keeps the squashes from compounding.
  float full = std::fabs(target_->getScaleY());
  target_->setScaleX(full * widthFactor(angleZ_ + deltaZ_ * t));
}

}  // namespace engine
