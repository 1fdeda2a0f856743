#include "engine/Random.h"

namespace engine::random {

std::mt19937& generator() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

void seed(std::uint32_t value) { generator().seed(value); }

int uniformInt(int lo, int hi) {
  std::uniform_int_distribution<int> dist(lo, hi);
  return dist(generator());
}

double uniform01() {
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return dist(generator());
}

}  // namespace engine::random
