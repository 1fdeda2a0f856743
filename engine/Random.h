#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine::random {

// The one random engine of the process: board spawns, draws, figures,
// seasons, particles and every other chance of the game. Seed it to replay a
// game exactly.
std::mt19937& generator();
void seed(std::uint32_t value);

// The seed a game starts from. Fixed for the run (the developer's --seed),
// every start gets that one, and fixing it seeds the engine at once; left
// free (the default, or nullopt), every start gets a fresh one from the
// system.
void fixStartSeed(std::optional<std::uint32_t> value);
std::uint32_t startSeed();
// Whether the start seed is fixed (a replay).
bool startSeedFixed();

// A whole number between lo and hi, both included (lo <= hi).
int uniformInt(int lo, int hi);
// A real number in [0, 1).
double uniform01();

}  // namespace engine::random
