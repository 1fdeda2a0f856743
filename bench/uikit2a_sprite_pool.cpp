// A board's worth of tile sprites (16 tiles, each with a name card) taken from
// the sprite pool, put on a board layer in the running scene and handed back,
// against making and dropping the same sprites every time; heap allocations
// of one round with a warm pool.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/utilities/SpritePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

// The replacement operator delete frees what the replacement operator new
// took from malloc; the compiler cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<long long> g_allocs{0};
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTiles = 16;

std::shared_ptr<engine::Layer> boardInScene() {
  auto* d = engine::Director::getInstance();
  d->reset();
  auto scene = engine::Scene::create();
  d->runWithScene(scene);
  d->tick(0);
  auto board = engine::Layer::create();
  scene->addChild(board);
  return board;
}

void placeTiles(engine::Layer& board, SpritePool& pool) {
  for (int i = 0; i < kTiles; ++i) {
    auto tile = pool.get_or_create();
    tile->setRotation(0);
    tile->setPosition(static_cast<float>(i % 4) * 150.f, static_cast<float>(i / 4) * 150.f);
    tile->addChild(pool.get_or_create());
    board.addChild(tile);
  }
}

void BM_PooledBoardRound(benchmark::State& state) {
  auto board = boardInScene();
  SpritePool pool;
  placeTiles(*board, pool);
  pool.recycle(board.get());
  long long allocs = 0, rounds = 0;
  for (auto _ : state) {
    const long long before = g_allocs.load(std::memory_order_relaxed);
    placeTiles(*board, pool);
    pool.recycle(board.get());
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++rounds;
  }
  state.counters["allocs/round"] = static_cast<double>(allocs) / static_cast<double>(rounds);
  pool.cleanup();
  engine::Director::getInstance()->reset();
}
BENCHMARK(BM_PooledBoardRound)->Unit(benchmark::kMicrosecond);

void BM_FreshSpritesBoardRound(benchmark::State& state) {
  auto board = boardInScene();
  long long allocs = 0, rounds = 0;
  for (auto _ : state) {
    const long long before = g_allocs.load(std::memory_order_relaxed);
    for (int i = 0; i < kTiles; ++i) {
      auto tile = engine::Sprite::create();
      tile->setPosition(static_cast<float>(i % 4) * 150.f, static_cast<float>(i / 4) * 150.f);
      tile->addChild(engine::Sprite::create());
      board->addChild(tile);
    }
    board->removeAllChildren();
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++rounds;
  }
  state.counters["allocs/round"] = static_cast<double>(allocs) / static_cast<double>(rounds);
  engine::Director::getInstance()->reset();
}
BENCHMARK(BM_FreshSpritesBoardRound)->Unit(benchmark::kMicrosecond);

}  // namespace
