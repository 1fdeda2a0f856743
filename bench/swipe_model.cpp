// One swipe of a 4 x 4 mode-0 board model against a bare slide-and-merge of
// the same boards on plain arrays, in the same run; the model with no
// listeners, with three listeners on every event, and with three listeners in
// all (one each on "move", "merge" and "newtile"); heap allocations of a
// swipe that moves nothing.
//
// Both games start from the same seed and swipe in the same order, and the
// bare game spawns with the same draw as the model (a whole number from 1 to
// the count of free cells, then that free cell in row-major order), so both
// see the same boards. Saving is left out: the model's save step does nothing
// here, and bench/swipe_model_save.cpp measures a swipe with its save through
// the request layer. BM_ModelSwipe_NoListeners_SaveRecord shows the swipe

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/SwipeInTurn.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/configs/kvq.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/mGuanka.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace {

const char kDirs[4] = {'l', 'u', 'r', 'd'};

// --- the bare game -------------------------------------------------------------
struct Bare {
  int cell[4][4] = {};  // key, 0 = empty
  long long score = 0;

  // Slides and merges one line given as four cell pointers from the edge.
  static bool line(int* c[4], long long& score) {
    int out[4] = {0, 0, 0, 0};
    bool merged[4] = {false, false, false, false};
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      const int k = *c[i];
      if (!k) continue;
      if (n > 0 && out[n - 1] == k && !merged[n - 1] && k < 11) {
        out[n - 1] = k + 1;
        merged[n - 1] = true;
        score += 1LL << (k + 1);
      } else {
        out[n++] = k;
      }
    }
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
      if (*c[i] != out[i]) changed = true;
      *c[i] = out[i];
    }
    return changed;
  }

  bool swipe(char dir) {
    bool changed = false;
    for (int l = 0; l < 4; ++l) {
      int* c[4];
      for (int i = 0; i < 4; ++i) {
        switch (dir) {
          case 'l': c[i] = &cell[l][i]; break;
          case 'r': c[i] = &cell[l][3 - i]; break;
          case 'u': c[i] = &cell[i][l]; break;
          default: c[i] = &cell[3 - i][l]; break;
        }
      }
      changed |= line(c, score);
    }
    if (changed) spawn();
    return changed;
  }

  void spawn() {
    int free = 0;
    for (auto& r : cell)
      for (int v : r) free += v == 0;
    if (!free) return;
    int k = engine::random::uniformInt(1, free);
    for (auto& r : cell)
      for (int& v : r)
        if (!v && --k == 0) {
          v = 1;
          return;
        }
  }

  bool over() const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        const int v = cell[r][c];
        if (!v) return false;
        if (v < 11 && ((c < 3 && cell[r][c + 1] == v) || (r < 3 && cell[r + 1][c] == v))) return false;
      }
    return true;
  }

  void reset() {
    for (auto& r : cell)
      for (int& v : r) v = 0;
    score = 0;
    spawn();
  }
};

// --- the model, saving nothing ---------------------------------------------------
class BenchGame : public mGame {
 public:
  BenchGame(std::shared_ptr<mGuanka> g, int r, int c, std::string t) : mGame(std::move(g), r, c, std::move(t)) {}
  bool buildSaveRecord = false;
  void save() override {
    if (buildSaveRecord) mGame::save();
  }
  void _setSavedGameData(const SavedGame*) override {}
  std::optional<nlohmann::json> _getSavedGameData() override { return std::nullopt; }
  long long _getSavedBestScore() override { return 0; }
  void _reportScore(long long) override {}
};

// Every event of the model; and the three a board view needs most.
const std::vector<const char*> kEveryEvent = {"swipespeed", "move",       "merge",   "newtile",    "delete",
                                              "switch",     "maxtile",    "onhit",   "onhitdead",  "score",
                                              "bestscore",  "deltascore", "maxcat",  "combo",      "validOperation",
                                              "stepDone",   "gameover",   "newgame", "quickreset", "lotteryOnReplay"};
const std::vector<const char*> kBoardEvents = {"move", "merge", "newtile"};

// A model with `listeners` listeners on each of `names`.
std::shared_ptr<BenchGame> makeModel(int listeners, long long* sink, bool saveRecord = false,
                                     const std::vector<const char*>& names = kEveryEvent) {
  auto m = mGame::make<BenchGame>(mGuanka::create(101004000), 4, 4, kvq::GAMETYPE_NORMAL);
  m->buildSaveRecord = saveRecord;
  for (int i = 0; i < listeners; ++i)
    for (const char* n : names)
      m->addEventListener(n, [sink](const qv::QvEvent& e) {
        if (const TileEvent* p = TileEvent::of(e)) *sink += p->number;
        ++*sink;
      });
  return m;
}

void BM_BareSlideAndMerge(benchmark::State& state) {
  engine::random::seed(42);
  Bare b;
  b.reset();
  std::size_t i = 0;
  for (auto _ : state) {
    b.swipe(kDirs[i++ & 3]);
    if (b.over()) {
      state.PauseTiming();
      b.reset();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(b.cell);
  }
}
BENCHMARK(BM_BareSlideAndMerge);

// The operating system's processor clock is a system call (BM_ProcessClockRead);
// with `injectedClock` the combo window reads a clock set by the benchmark, so
// the figure shows the model's own work.
double g_fakeNow = 0;
void useInjectedClock(bool on) {
  if (on) {
    engine::clock::setProcessTimeSource([] { return g_fakeNow += 0.1; });
  } else {
    engine::clock::setProcessTimeSource({});
  }
}

void modelSwipes(benchmark::State& state, int listeners, bool injectedClock, bool saveRecord = false,
                 const std::vector<const char*>& names = kEveryEvent) {
  useInjectedClock(injectedClock);
  long long sink = 0;
  engine::random::seed(42);
  auto m = makeModel(listeners, &sink, saveRecord, names);
  m->reset();
  benchsupport::swipeInTurn(state, *m);
  benchmark::DoNotOptimize(sink);
  useInjectedClock(false);
}

void BM_ModelSwipe_NoListeners(benchmark::State& state) { modelSwipes(state, 0, true); }
BENCHMARK(BM_ModelSwipe_NoListeners);

// Three listeners on every event the model has.
void BM_ModelSwipe_ThreeListeners(benchmark::State& state) { modelSwipes(state, 3, true); }
BENCHMARK(BM_ModelSwipe_ThreeListeners);

// Three listeners in all, one on each of "move", "merge" and "newtile".
void BM_ModelSwipe_ThreeListeners_OneEventEach(benchmark::State& state) {
  modelSwipes(state, 1, true, false, kBoardEvents);
}
BENCHMARK(BM_ModelSwipe_ThreeListeners_OneEventEach);

void BM_ModelSwipe_NoListeners_SaveRecord(benchmark::State& state) { modelSwipes(state, 0, true, true); }
BENCHMARK(BM_ModelSwipe_NoListeners_SaveRecord);

void BM_ModelSwipe_NoListeners_OsClock(benchmark::State& state) { modelSwipes(state, 0, false); }
BENCHMARK(BM_ModelSwipe_NoListeners_OsClock);

// A swipe that moves nothing: the board leans left, swiped left.
void BM_ModelSwipe_MovesNothing(benchmark::State& state) {
  useInjectedClock(true);
  long long sink = 0;
  engine::random::seed(42);
  auto m = makeModel(0, &sink);
  m->begin();
  m->grid->clear();
  const int keys[4] = {1, 2, 3, 4};
  for (int r = 1; r <= 4; ++r) m->grid->insertTile(m->gameconf_->makeTile(r, 1, keys[r - 1]));
  m->_refreshMaxTile(kvq::EVT_MGAME_STEP);
  m->move("l");  // warm the buffers
  long long allocs = 0, swipes = 0;
  for (auto _ : state) {
    const long long before = benchsupport::allocations();
    m->move("l");
    allocs += benchsupport::allocations() - before;
    ++swipes;
  }
  state.counters["allocs_per_swipe"] = static_cast<double>(allocs) / static_cast<double>(swipes ? swipes : 1);
  useInjectedClock(false);
}
BENCHMARK(BM_ModelSwipe_MovesNothing);

}  // namespace

namespace {
// The processor clock that the combo window reads once per swipe.
void BM_ProcessClockRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::clock::processTime());
}
BENCHMARK(BM_ProcessClockRead);
}  // namespace
