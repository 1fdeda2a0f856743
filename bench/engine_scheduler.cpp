// Cost per tick of the scheduler with 1,000 entries and of the action
// manager with 1,000 running actions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

void BM_Scheduler1000EveryFrame(benchmark::State& state) {
  Scheduler s;
  long long calls = 0;
  // Only the addresses matter: a distinct one per entry gives 1,000 different targets, and the
  // ints are never read here.
  int targets[1000];
  for (int i = 0; i < 1000; ++i) s.schedule([&calls](float) { ++calls; }, &targets[i], 0.f);
  for (auto _ : state) s.update(1.f / 60.f);
  benchmark::DoNotOptimize(calls);
  state.counters["entries"] = static_cast<double>(s.size());
}
BENCHMARK(BM_Scheduler1000EveryFrame)->Unit(benchmark::kMicrosecond);

void BM_Scheduler1000Timers(benchmark::State& state) {
  Scheduler s;
  long long calls = 0;
  // Intervals run from 0.01 s to 0.01 + 0.03 * 999 = 29.98 s. Only the first is shorter than a
  // 1/60 s step, so in most updates most timers just wait.
  for (int i = 0; i < 1000; ++i) s.scheduleGlobal([&calls](float) { ++calls; }, 0.01f + 0.03f * (i % 1000));
  for (auto _ : state) s.update(1.f / 60.f);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Scheduler1000Timers)->Unit(benchmark::kMicrosecond);

void BM_ActionManager1000(benchmark::State& state) {
  Director* d = Director::getInstance();
  d->reset();
  auto scene = Scene::create();
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 1000; ++i) {
    auto n = Node::create();
    scene->addChild(n);
    // Half the nodes move, half fade. The move lasts 1e6 s and the fade repeats without end, so no
    // action finishes during the run and the load stays at 1,000.
    if (i % 2) {
      n->runAction(MoveBy::create(1e6f, {1e6f, 0}));
    } else {
      n->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.5f)})));
    }
    nodes.push_back(n);
  }
  d->runWithScene(scene);
  d->tick(0.f);
  ActionManager& am = d->getActionManager();
  // Calling the manager directly keeps scene traversal and drawing out of the measured time.
  for (auto _ : state) am.update(1.f / 60.f);
  state.counters["actions"] = static_cast<double>(am.getNumberOfRunningActions());
  nodes.clear();
  d->reset();
}
BENCHMARK(BM_ActionManager1000)->Unit(benchmark::kMicrosecond);

}  // namespace
