// A board's worth of tile sprites (16 tiles, each with a name card) taken from
// the sprite pool, put on a board layer in the running scene and handed back,
// against making and dropping the same sprites every time; heap allocations
// of one round with a warm pool.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/views/kit/SpritePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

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
    const long long before = benchsupport::allocations();
    placeTiles(*board, pool);
    pool.recycle(board.get());
    allocs += benchsupport::allocations() - before;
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
    const long long before = benchsupport::allocations();
    for (int i = 0; i < kTiles; ++i) {
      auto tile = engine::Sprite::create();
      tile->setPosition(static_cast<float>(i % 4) * 150.f, static_cast<float>(i / 4) * 150.f);
      tile->addChild(engine::Sprite::create());
      board->addChild(tile);
    }
    board->removeAllChildren();
    allocs += benchsupport::allocations() - before;
    ++rounds;
  }
  state.counters["allocs/round"] = static_cast<double>(allocs) / static_cast<double>(rounds);
  engine::Director::getInstance()->reset();
}
BENCHMARK(BM_FreshSpritesBoardRound)->Unit(benchmark::kMicrosecond);

}  // namespace
