/*
 * Does the arithmetic of a figure's walk: start gives the first leg, other flips the side for the
 * next, and the remaining functions turn distance, speed and random draws into times and hop
 * counts.
 */
#include "app/model/screens/mNpcWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace mNpcWalk {

Leg start(float x, float w) {
  // With w 200, x 40 gives 200 - 40 - 70 = 90 px; x exactly at w / 2 counts as the right half.
  if (x < w / 2) return {'l', std::max(w - x - kMarginRight, 0.f)};
  return {'r', std::max(x - kMarginLeft, 0.f)};
}

char other(char side) { return side == 'l' ? 'r' : 'l'; }

float pause(double u, float low, float high) {
  return low + static_cast<float>(std::floor(u * (static_cast<double>(high) - low + 1)));
}

float drawPause(float low, float high) { return pause(engine::random::uniform01(), low, high); }

int drawSpeed() { return engine::random::uniformInt(kSpeedLow, kSpeedHigh); }

float legSeconds(float distance, float speed) { return speed > 0 ? distance / speed : 0.f; }

int hops(float distance, float hopLength) {
  if (hopLength <= 0 || distance <= 0) return 0;
  return static_cast<int>(std::floor(distance / hopLength));
}

}  // namespace mNpcWalk
