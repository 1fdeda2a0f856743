// Heap allocations in a frame of the main screen while the map only scrolls
// (a player past the newcomer's level, so nothing on the map moves by
// itself): "allocs_per_frame" is what matters (expected 0).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "mainscreen_world.h"

namespace {

void measure(benchmark::State& state, const char* style) {
  bench::MainScreenWorld world(style, {0}, false);
  auto* d = engine::Director::getInstance();
  auto* sv = world.main->sv();
  const float lowest = sv->getContentSize().height - sv->getInnerContainerSize().height;
  float y = lowest, dir = 1;
  d->mainLoop(1.f / 60.f);
  long long frames = 0;
  const long long before = benchsupport::allocations();
  for (auto _ : state) {
    y += dir * 4.f;
    if (y > 0 || y < lowest) dir = -dir;
    sv->setInnerContainerPosition({0, y});
    d->mainLoop(1.f / 60.f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(benchsupport::allocations() - before) / static_cast<double>(frames) : 0.0;
}

void BM_ScrollingRichMap(benchmark::State& state) { measure(state, "sMainEasy"); }
BENCHMARK(BM_ScrollingRichMap)->Unit(benchmark::kMicrosecond);

void BM_ScrollingLightMap(benchmark::State& state) { measure(state, "sMainEasy2"); }
BENCHMARK(BM_ScrollingLightMap)->Unit(benchmark::kMicrosecond);

}  // namespace
