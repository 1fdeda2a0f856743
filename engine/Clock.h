#pragma once

#include <cstdint>
#include <functional>

namespace engine::clock {

// Every clock the game reads comes from here, so tests can set time exactly.
// Without a source set, each reads the operating system.

// Processor time of the process in seconds (what log lines print).
double processTime();
// Seconds on a monotonic clock from an arbitrary origin.
double monotonic();
// Wall-clock time in milliseconds since the Unix epoch.
std::int64_t wallMillis();

// Whether the frames are steps of a fixed length (a headless or counted
// run) rather than the wall clock's: what the game would wait for between
// real frames it then waits for at once.
bool framesFixed();
void setFramesFixed(bool on);

// An empty function restores the operating system's clock.
void setProcessTimeSource(std::function<double()> source);
void setMonotonicSource(std::function<double()> source);
void setWallMillisSource(std::function<std::int64_t()> source);

}  // namespace engine::clock
