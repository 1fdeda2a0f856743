// Heap allocations per frame: an idle frame (nothing changed since the last
// one) and frames with a running move or fade. The counter
// "allocs_per_frame" is what matters (expected 0); time is for reference.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

// A small off-screen scene on the shared Director: a layer, 50 still sprites, a label and the one
// sprite the benchmarks animate. The Director gets the renderer as a bare pointer, so a Screen
// must outlive the frames drawn with it.
struct Screen {
  std::unique_ptr<Renderer> renderer;
  std::shared_ptr<Sprite> mover;

  Screen() {
    Director* d = Director::getInstance();
    d->reset();
    renderer = Renderer::createOffscreen(72, 128);
    d->setFrameSize(72, 128);
    d->setRenderer(renderer.get());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff336699);
    auto tex = Texture2D::createWithSurface(s, "bench");
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({10, 20, 30, 255}));
    for (int i = 0; i < 50; ++i) {
      auto sp = Sprite::createWithTexture(tex);
      // Ten sprites a row: number 37 stands at x = 10 * 7 = 70, y = 20 * 3 = 60.
      sp->setPosition(10.f * (i % 10), 20.f * (i / 10));
      scene->addChild(sp);
    }
    scene->addChild(Label::createWithTTF("空闲帧", "", 24));
    mover = Sprite::createWithTexture(tex);
    scene->addChild(mover);
    d->runWithScene(scene);
    for (int i = 0; i < 3; ++i) d->mainLoop(1.f / 60.f);  // warm up
  }
  ~Screen() {
    mover.reset();
    // Members are destroyed after this body, so the Director lets go of the scene and the renderer
    // while the renderer still exists.
    Director::getInstance()->reset();
    Director::getInstance()->setRenderer(nullptr);
  }
};

void measure(benchmark::State& state, Screen& screen) {
  (void)screen;
  Director* d = Director::getInstance();
  // The caller has started its action by now; this uncounted frame takes the action's first step.
  d->mainLoop(1.f / 60.f);
  long long before = benchsupport::allocations();
  long long frames = 0;
  for (auto _ : state) {
    d->mainLoop(1.f / 60.f);
    ++frames;
  }
  // 30 allocations over 60 frames give 0.5; the test on frames avoids a division by zero.
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(benchsupport::allocations() - before) / static_cast<double>(frames) : 0.0;
}

void BM_IdleFrame(benchmark::State& state) {
  Screen screen;
  measure(state, screen);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_RunningMoveFrame(benchmark::State& state) {
  Screen screen;
  // At 1/60 s a frame this move needs 60 million frames, so it should still be running when the
  // measurement ends.
  screen.mover->runAction(MoveBy::create(1e6f, {1e6f, 0}));
  measure(state, screen);
}
BENCHMARK(BM_RunningMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_RunningFadeFrame(benchmark::State& state) {
  Screen screen;
  // One cycle lasts a second, 60 frames, so longer runs also count what restarting the sequence
  // costs.
  screen.mover->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.5f)})));
  measure(state, screen);
}
BENCHMARK(BM_RunningFadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
