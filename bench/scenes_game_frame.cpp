// The mode-0 game scene with its heads-up, running, off screen at 720 x 1280:
//   BM_GameSceneFrame     one frame (tick and draw) of the engine;
//   BM_RawSdlSameFrame    the same SDL calls of one such frame (geometry,
//                         fills, copies and the state between them),
//                         recorded and replayed with SDL_Renderer alone,
//                         in the same run (the bar: the first at most 1.15
//                         times the second);
//   BM_SwipeToRest        a whole swipe: the touch's end handed to the scene
//                         (model, animator, save), then the frames until the
//                         board is at rest; "allocs_per_frame" counts the heap
//                         allocations made during those frames (expected 0),
//                         "allocs_at_touch_end" those of the swipe itself;
//                         measured after 60 swipes have warmed the pools.
// Player data lives on a database in a fresh temporary folder; the art is
// missing, so every picture is the kit's labelled square, as in the package.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/GameSceneWorld.h"
#include "support/SdlCallRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/model/boards/mGame.h"
#include "app/views/scenes/play/sGame.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/Renderer.h"

namespace {

// The game scene after 60 frames, playing on after a finished game.
struct World : benchsupport::GameSceneWorld {
  World() : GameSceneWorld("scenes_game_frame", benchsupport::MapArt::Missing, 60) {}
  // A new game when the last one is over (its dialog goes too).
  void keepPlaying() {
    if (!scene->game->_gameOver()) return;
    newGame();
    for (int i = 0; i < 30; ++i) frame();
  }
};

// Each benchmark builds its own world: the same player, board and frame
// count, so the order they run in does not matter. The raw side records the
// frames the engine side draws first and replays them in turn.
constexpr int kRecorded = 60;

void BM_GameSceneFrame(benchmark::State& state) {
  World w;
  double calls = 0, frames = 0;
  for (auto _ : state) {
    w.frame();
    calls += w.renderer->getDrawCallsLastFrame();
    ++frames;
  }
  state.counters["draw_calls"] = calls / std::max(frames, 1.0);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_RawSdlSameFrame(benchmark::State& state) {
  World w;
  std::vector<std::vector<benchsupport::sdlcalls::Call>> frames(kRecorded);
  for (auto& frame : frames) {
    benchsupport::sdlcalls::start();
    w.frame();
    frame = benchsupport::sdlcalls::stop();
  }
  SDL_Renderer* r = w.renderer->getSDLRenderer();
  std::size_t next = 0;
  double calls = 0, replayed = 0;
  for (auto _ : state) {
    const auto& frame = frames[next];
    next = (next + 1) % frames.size();
    calls += benchsupport::sdlcalls::replay(r, frame);
    SDL_RenderPresent(r);
    ++replayed;
    benchmark::DoNotOptimize(r);
  }
  state.counters["draw_calls"] = calls / std::max(replayed, 1.0);
}
BENCHMARK(BM_RawSdlSameFrame)->Unit(benchmark::kMicrosecond);

void BM_SwipeToRest(benchmark::State& state) {
  World w;
  const char* dirs[4] = {"l", "u", "r", "d"};
  long long atTouchEnd = 0, inFrames = 0, frames = 0, swipes = 0;
  std::size_t i = 0;
  // Warm up: the sprite and particle pools grow to what a game needs, every
  // label has drawn once.
  for (int k = 0; k < 60; ++k) {
    w.keepPlaying();
    w.scene->onSwipe(dirs[i++ & 3], 1500.0);
    for (int f = 0; f < 30; ++f) w.frame();
  }
  for (auto _ : state) {
    state.PauseTiming();
    w.keepPlaying();
    state.ResumeTiming();
    const long long a0 = benchsupport::allocations();
    w.scene->onSwipe(dirs[i++ & 3], 1500.0);
    const long long a1 = benchsupport::allocations();
    // Until the board rests: every tile animation of the step has ended
    // (the longest, a merge at the slowest time scale, is under half a second).
    for (int f = 0; f < 30; ++f) w.frame();
    const long long a2 = benchsupport::allocations();
    atTouchEnd += a1 - a0;
    inFrames += a2 - a1;
    frames += 30;
    ++swipes;
  }
  state.counters["allocs_at_touch_end"] = static_cast<double>(atTouchEnd) / static_cast<double>(swipes);
  state.counters["allocs_per_frame"] = static_cast<double>(inFrames) / static_cast<double>(frames);
}
BENCHMARK(BM_SwipeToRest)->Unit(benchmark::kMillisecond);

}  // namespace
