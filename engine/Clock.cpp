/*
 * Answers each of three clock readings from a function set by the caller or, when that is empty,
 * from the operating system. The readers and setters share one stored function per clock, so a
 * source holds for every later reading until it is set again.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace engine::clock {
namespace {

// Built on first use, so a clock can be read or set while other files' globals are still being
// initialised.
std::function<double()>& processSource() {
  static std::function<double()> source;
  return source;
}
std::function<double()>& monotonicSource() {
  static std::function<double()> source;
  return source;
}
std::function<std::int64_t()>& wallSource() {
  static std::function<std::int64_t()> source;
  return source;
}

}  // namespace

double processTime() {
  if (auto& s = processSource()) return s();
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double monotonic() {
  if (auto& s = monotonicSource()) return s();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t wallMillis() {
  if (auto& s = wallSource()) return s();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
bool gFramesFixed = false;
}  // namespace

bool framesFixed() { return gFramesFixed; }
void setFramesFixed(bool on) { gFramesFixed = on; }

void setProcessTimeSource(std::function<double()> source) { processSource() = std::move(source); }
void setMonotonicSource(std::function<double()> source) { monotonicSource() = std::move(source); }
void setWallMillisSource(std::function<std::int64_t()> source) { wallSource() = std::move(source); }

}  // namespace engine::clock
