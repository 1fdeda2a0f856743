// One frame of the rich-style main screen (the whole palace map under its
// scroll view, every figure walking, the season's particles falling) drawn
// by the engine, against the same draw calls made with raw SDL_Renderer in
// the same run. The raw run replays, call for call, what the engine sent to
// SDL_Renderer for the same frames of the same screen: this program stands
// in for SDL's drawing entry points, records the frames' calls and forwards
// every call to SDL (the geometry, the rectangle fills such as the guide's
// veil, and the copies of composed pictures, with the state calls between
// them). Each side builds its own world from the same state, so
// the order the benchmarks run in does not matter. Bar: the engine's frame
// at most 1.15 times the raw one.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "mainscreen_world.h"
#include "support/SdlCallRecorder.h"

namespace {

// The map scrolls a little every frame, up and down its length.
void scrollStep(sMainBase* main, float& y, float& dir) {
  auto* sv = main->sv();
  const float lowest = sv->getContentSize().height - sv->getInnerContainerSize().height;
  y += dir * 4.f;
  if (y > 0 || y < lowest) dir = -dir;
  sv->setInnerContainerPosition({0, y});
}

// Both sides start from a world of their own, built the same way, and walk
// the same frames: the engine draws them as it goes, the raw side records
// the first kRecorded of them and replays them in turn.
constexpr int kRecorded = 120;

void BM_MainScreenFrame(benchmark::State& state) {
  bench::MainScreenWorld world("sMainEasy", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, true);
  auto* d = engine::Director::getInstance();
  float y = world.main->sv()->getInnerContainerPosition().y, dir = 1;
  double calls = 0, frames = 0;
  for (auto _ : state) {
    scrollStep(world.main, y, dir);
    d->tick(1.f / 60.f);
    d->drawScene();
    calls += world.renderer->getDrawCallsLastFrame();
    ++frames;
  }
  state.counters["draw_calls"] = calls / std::max(frames, 1.0);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MainScreenRawSdl(benchmark::State& state) {
  bench::MainScreenWorld world("sMainEasy", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, true);
  auto* d = engine::Director::getInstance();
  float y = world.main->sv()->getInnerContainerPosition().y, dir = 1;
  std::vector<std::vector<benchsupport::sdlcalls::Call>> frames(kRecorded);
  for (auto& frame : frames) {
    scrollStep(world.main, y, dir);
    d->tick(1.f / 60.f);
    benchsupport::sdlcalls::start();
    d->drawScene();
    frame = benchsupport::sdlcalls::stop();
  }
  SDL_Renderer* r = world.renderer->getSDLRenderer();
  std::size_t next = 0;
  double geometry = 0, replayed = 0;
  for (auto _ : state) {
    const auto& calls = frames[next];
    next = (next + 1) % frames.size();
    geometry += benchsupport::sdlcalls::replay(r, calls);
    ++replayed;
    benchmark::DoNotOptimize(r);
  }
  state.counters["draw_calls"] = geometry / std::max(replayed, 1.0);
}
BENCHMARK(BM_MainScreenRawSdl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
