#pragma once
// A swipe model played the way the swipe benchmarks play it.

#include <benchmark/benchmark.h>

#include <cstddef>

namespace benchsupport {

// One swipe per iteration, left, up, right and down in turn; a finished game
// is started again outside the timing.
template <class Model>
void swipeInTurn(benchmark::State& state, Model& m) {
  const char dirs[4][2] = {"l", "u", "r", "d"};
  std::size_t i = 0;
  for (auto _ : state) {
    m.move(dirs[i++ & 3]);
    if (m._gameOver()) {
      state.PauseTiming();
      m.reset();
      state.ResumeTiming();
    }
  }
}

}  // namespace benchsupport
