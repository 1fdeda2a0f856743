/*
 * Shakes a node by placing it at random offsets from the position stored at start.
 */
#include "engine/draw/ShakyGrid.h"

#include "engine/Node.h"
#include "engine/Random.h"

namespace engine {

std::shared_ptr<ShakyGrid> ShakyGrid::create(float duration, int range) {
  return std::make_shared<ShakyGrid>(duration, range);
}

void ShakyGrid::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  origin_ = target->getPosition();
}

void ShakyGrid::update(float t) {
  if (!target_) return;
  if (t >= 1.f) {
    target_->setPosition(origin_);
    return;
  }
  // Offsets are taken from origin_, not the last position, so the shake cannot drift.
  float dx = static_cast<float>(random::uniformInt(-range_, range_));
  float dy = static_cast<float>(random::uniformInt(-range_, range_));
  target_->setPosition(origin_ + Vec2(dx, dy));
}

void ShakyGrid::stop() {
  // Covers a halt before t reaches 1, which would otherwise leave the node displaced.
  if (target_) target_->setPosition(origin_);
  ActionInterval::stop();
}

}  // namespace engine
