/*
 * Keeps one Mersenne Twister for all draws, built on first use from startSeed(), which returns the
 * fixed seed if there is one and otherwise asks the system.
 */
#include "engine/Random.h"

namespace engine::random {

namespace {
std::optional<std::uint32_t>& fixedSeed() {
  static std::optional<std::uint32_t> value;
  return value;
}
}  // namespace

std::mt19937& generator() {
  static std::mt19937 engine{startSeed()};
  return engine;
}

void seed(std::uint32_t value) { generator().seed(value); }

void fixStartSeed(std::optional<std::uint32_t> value) {
  fixedSeed() = value;
  // Freeing the seed with nullopt leaves the engine's current sequence running.
  if (value) seed(*value);
}

bool startSeedFixed() { return fixedSeed().has_value(); }

std::uint32_t startSeed() { return fixedSeed() ? *fixedSeed() : std::random_device{}(); }

int uniformInt(int lo, int hi) {
  std::uniform_int_distribution<int> dist(lo, hi);
  return dist(generator());
}

double uniform01() {
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(generator());
}

}  // namespace engine::random
