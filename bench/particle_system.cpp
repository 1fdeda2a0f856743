// A particle system of 200 living particles: update and draw cost per frame.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

// At 200 particles a second and a life of 2 s, emission alone would head for 400, so maxParticles
// is what holds the count at 200.
ParticleConfig twoHundred() {
  ParticleConfig c;
  c.maxParticles = 200;
  c.life = 2;
  c.emissionRate = 200;
  c.angle = 90;
  c.angleVar = 60;
  c.speed = 80;
  c.speedVar = 20;
  c.gravityY = -30;
  c.startSize = 24;
  c.endSize = 8;
  c.startSpinVar = 90;
  c.endColor.a = 0;
  return c;
}

void BM_ParticleUpdate(benchmark::State& state) {
  ParticleEmitter e(twoHundred());
  // 120 steps of 1/60 s make 2 s, one particle life, so timing begins after the system has filled
  // up.
  for (int i = 0; i < 120; ++i) e.update(1.f / 60);
  for (auto _ : state) {
    e.update(1.f / 60);
    benchmark::DoNotOptimize(e.particles());
  }
  state.counters["particles"] = e.particleCount();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
  auto renderer = Renderer::createOffscreen(720, 1280);
  auto* d = Director::getInstance();
  d->reset();
  d->setRenderer(renderer.get());
  auto scene = Scene::create();
  d->runWithScene(scene);
  d->tick(0);
  auto p = ParticleSystem::createWithConfig(twoHundred());
  p->setPosition(360, 400);
  scene->addChild(p);
  // The same two-second warm-up, now driven through the director because the system hangs in the
  // running scene.
  for (int i = 0; i < 120; ++i) d->tick(1.f / 60);
  for (auto _ : state) {
    d->tick(1.f / 60);
    d->drawScene();
  }
  state.counters["particles"] = p->getParticleCount();
  // The director holds a plain pointer to the renderer this function owns, so it must be detached
  // before the return destroys it.
  d->setRenderer(nullptr);
  d->reset();
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The empty scene's frame, to subtract from the figure above.
void BM_EmptyFrame(benchmark::State& state) {
  auto renderer = Renderer::createOffscreen(720, 1280);
  auto* d = Director::getInstance();
  d->reset();
  d->setRenderer(renderer.get());
  d->runWithScene(Scene::create());
  d->tick(0);
  // Keep this loop and the renderer size the same as in BM_ParticleUpdateAndDraw, or the
  // subtraction no longer isolates the particles.
  for (auto _ : state) {
    d->tick(1.f / 60);
    d->drawScene();
  }
  d->setRenderer(nullptr);
  d->reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
