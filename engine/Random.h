#pragma once

#include <cstdint>
#include <random>

namespace engine::random {

// The one random engine of the process. Seed it to replay a game exactly.
std::mt19937& generator();
void seed(std::uint32_t value);

// A whole number between lo and hi, both included (lo <= hi).
int uniformInt(int lo, int hi);
// A real number in [0, 1).
double uniform01();

}  // namespace engine::random
