// One step of a tap game through the event batcher: the events of one tap
// (the model's "move", "merge", "newtile", score events and the closing
// "onBatchDone"), each handed to its handler, which reports it done at once,
// against handing the same events to the same handlers directly. The counter
// "allocs/step" gives the heap allocations of one step through the batcher.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/model/boards/TileEvent.h"
#include "app/model/boards/umBridge.h"

namespace {

const std::vector<std::string>& stepNames() {
  static const std::vector<std::string> names = {"move",       "move",    "move",           "move",
                                                 "merge",      "merge",   "score",          "bestscore",
                                                 "deltascore", "newtile", "validOperation", "onBatchDone"};
  return names;
}

std::vector<qv::QvEvent> stepEvents() {
  std::vector<qv::QvEvent> events;
  for (const auto& n : stepNames()) {
    TileEventRef p = TileEventRef::make();
    p->name = n;
    events.push_back(qv::QvEvent{n, std::any(p)});
  }
  return events;
}

void BM_StepThroughBatcher(benchmark::State& state) {
  auto bridge = umBridge::create();
  long long handled = 0;
  for (const auto& n : stepNames()) {
    bridge->registerHandler(n, [&handled, b = bridge.get()](const umBridge::EventPtr& e) {
      ++handled;
      b->onEventDone(e);
    });
  }
  bridge->setBatchDoneEvent("onBatchDone");
  const auto events = stepEvents();
  long long allocs = 0;
  for (auto _ : state) {
    const long long before = benchsupport::allocations();
    for (const auto& e : events) bridge->onEventArrived(e);
    allocs += benchsupport::allocations() - before;
  }
  benchmark::DoNotOptimize(handled);
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  state.counters["events/step"] = static_cast<double>(events.size());
}
BENCHMARK(BM_StepThroughBatcher);

void BM_StepDirect(benchmark::State& state) {
  long long handled = 0;
  std::vector<std::function<void(const qv::QvEvent&)>> handlers;
  for (std::size_t i = 0; i < stepNames().size(); ++i)
    handlers.push_back([&handled](const qv::QvEvent&) { ++handled; });
  const auto events = stepEvents();
  for (auto _ : state) {
    for (std::size_t i = 0; i < events.size(); ++i) handlers[i](events[i]);
  }
  benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_StepDirect);

}  // namespace
