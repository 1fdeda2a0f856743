// A log line below the level against an empty function call. Each pass
// hands its number to the optimiser and makes it forget what memory holds,
// so the level is read again on every call, as in the game (where any call
// may change it), and the compiler cannot fold the loop away.
#include <benchmark/benchmark.h>

#include <string>

#include "app/config.h"
#include "app/utilities/qvLog.h"

namespace {

__attribute__((noinline)) void emptyFunction(const char* text, int value) {
  benchmark::DoNotOptimize(text);
  benchmark::DoNotOptimize(value);
}

void BM_EmptyFunction(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    emptyFunction("tile merged", ++i);
    benchmark::DoNotOptimize(i);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EmptyFunction);

void BM_DisabledDebugLine(benchmark::State& state) {
  config::QVLOG_LEVEL = 0;
  int i = 0;
  for (auto _ : state) {
    qv::log::debug("tile merged", ++i);
    benchmark::DoNotOptimize(i);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisabledDebugLine);

void BM_DisabledDebugfLine(benchmark::State& state) {
  config::QVLOG_LEVEL = 3;
  int i = 0;
  for (auto _ : state) {
    qv::log::debugf("tile %d merged", ++i);
    benchmark::DoNotOptimize(i);
    benchmark::ClobberMemory();
  }
  config::QVLOG_LEVEL = 0;
}
BENCHMARK(BM_DisabledDebugfLine);

}  // namespace
