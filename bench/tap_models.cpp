// One step of the tap models, without listeners:
//   - one tap of the tap-converge model (mode 7) on a full 5x5 board: every
//     cell but the tapped one taken, the four nearest tiles equal, so the tap
//     runs a merge of four, a second round and the random tile;
//   - one tap-group step (mode 11) with the largest group: a board of 25 equal
//     tiles, selected by one tap and merged by a second, with gravity and the
//     refill of 24 cells.
// The board is laid out again before each step, outside the timing. The
// counters give the heap allocations of one step ("allocs/step"), those of
// the step's save of the game through Request alone ("allocs/save", measured
// once more after the step, outside the timing), and the difference: the
// model's own allocations ("allocs/model"), which are the copies of tiles
// that the payloads carry and the new tiles of the board (product, random
// tile, refills); the payload records come from their free list.

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/gameMain.h"
#include "app/model/boards/mGame3.h"
#include "app/model/boards/mGameHedao10.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/net/RequestHandler.h"
#include "engine/Random.h"

namespace {

std::atomic<long long> gAllocs{0};

}  // namespace

namespace {

// Answers the saves of the models at once, keeping nothing.
class NullHandler : public RequestHandler {
 public:
  void ok(long long itemid, const Done& d) {
    nlohmann::json row = {{"id", itemid - 101004000 + 1}, {"itemid", itemid}, {"gamemode", itemid - 101004000}};
    d(Request::success({{"guankas", nlohmann::json::array({row})}}));
  }
  void fail(const Done& d) { d(Request::failureWithoutRecord()); }
  void saveGameDataNM(long long id, const nlohmann::json&, Done d) override { ok(id, d); }
  void saveGameDataWkNormal(long long id, const nlohmann::json&, Done d) override { ok(id, d); }
  void saveGameDataWkSkill(long long id, const nlohmann::json&, Done d) override { ok(id, d); }
  void reportScoreNM(int m, long long, Done d) override { ok(101004000 + m, d); }
  void reportScoreWkNormal(int m, long long, Done d) override { ok(101004000 + m, d); }
  void reportScoreWkSkill(int m, long long, Done d) override { ok(101004000 + m, d); }
  void reportScoreLG(int m, long long, Done d) override { ok(101004000 + m, d); }
  void fastRegister(Done d) override { fail(d); }
  void resumePlay(Done d) override { fail(d); }
  void addGuankas(Done d) override { fail(d); }
  void accquireItems(const nlohmann::json&, Done d) override { fail(d); }
  void syncItems(const nlohmann::json&, Done d) override { fail(d); }
  void buy(long long, long long, Done d) override { fail(d); }
  void buyDaojus(const nlohmann::json&, long long, Done d) override { fail(d); }
  void costItem(long long, long long, Done d) override { fail(d); }
  void unlockGamemodeByGold(int, Done d) override { fail(d); }
  void unlockGamemode(int, bool, Done d) override { fail(d); }
  void unlockGodness(int, bool, Done d) override { fail(d); }
  void unlockGamemodeByGuankaId(long long, bool, Done d) override { fail(d); }
  void unlockGodnessByGuankaId(long long, bool, Done d) override { fail(d); }
  void unlockCharIllustrated(long long, Done d) override { fail(d); }
  void claimIllustratedReward(long long, Done d) override { fail(d); }
  void clearLevelDataNM(int, Done d) override { fail(d); }
  void migrateData(Done d) override { fail(d); }
  void migrateKtplayData(Done d) override { fail(d); }
  void saveDaojusWk(long long, const nlohmann::json&, Done d) override { fail(d); }
  void syncScore(long long, const std::string&, long long, Done d) override { fail(d); }
  void clearGameDataWkNormal(long long, Done d) override { fail(d); }
  void clearGameDataWkSkill(long long, Done d) override { fail(d); }
  void checkValidityOfGuankaDataWkNormal(long long, Done d) override { fail(d); }
  void checkValidityOfGuankaDataWkSkill(long long, Done d) override { fail(d); }
  void checkin(Done d) override { fail(d); }
  void setKV(const std::string&, const nlohmann::json&, Done d) override { fail(d); }
  void setKVs(const nlohmann::json&, Done d) override { fail(d); }
};

std::shared_ptr<mGuanka> levelOf(int mode) {
  static bool ready = false;
  if (!ready) {
    gameMain::installLinks();
    Request::setHandler(std::make_shared<NullHandler>());
    CurUser = std::make_shared<User>();
    ready = true;
  }
  const long long itemid = 101004000 + mode;
  nlohmann::json row = {{"id", mode + 1}, {"itemid", itemid}, {"gamemode", mode}};
  CurUser->networkUpdate({{"id", 1}, {"guankas", nlohmann::json::array({row})}});
  return CurUser->getGuankaByItemid(itemid);
}

// Every cell but (3,3): the four neighbours are 3s (they merge into a 6),
// the rest a pattern of 1s and 2s without a pair on the lines through (3,3).
void layConverge(mGame3& m) {
  static const int keys[5][5] = {{1, 2, 4, 2, 1}, {2, 1, 3, 1, 2}, {5, 3, 0, 3, 5}, {2, 1, 3, 1, 2}, {1, 2, 4, 2, 1}};
  m.grid->clear();
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c)
      if (keys[r - 1][c - 1]) m.grid->insertTile(m.gameconf_->makeTile(r, c, keys[r - 1][c - 1]));
  m.score = 0;
  m.maxtile.reset();
}

void layGroup(mGameHedao10& m) {
  m.grid->clear();
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) m.grid->insertTile(m.gameconf_->makeTile(r, c, 1));
  m.score = 0;
  m.maxtile.reset();
}

void report(benchmark::State& state, long long allocs, long long saves, long long steps) {
  const double n = static_cast<double>(steps ? steps : 1);
  state.counters["allocs/step"] = static_cast<double>(allocs) / n;
  state.counters["allocs/save"] = static_cast<double>(saves) / n;
  state.counters["allocs/model"] = static_cast<double>(allocs - saves) / n;
}

// Times one step of the model on a board laid by `lay` (untimed) and counts
// the allocations of the step and, untimed, of the save after it.
template <class Model, class Lay, class Step>
void measureSteps(benchmark::State& state, Model& m, Lay lay, Step step) {
  long long allocs = 0, saves = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lay(m);
    state.ResumeTiming();
    const long long before = benchsupport::allocations();
    step(m);
    allocs += benchsupport::allocations() - before;
    ++steps;
    state.PauseTiming();
    const long long s0 = benchsupport::allocations();
    m.save();
    saves += benchsupport::allocations() - s0;
    state.ResumeTiming();
  }
  report(state, allocs, saves, steps);
}

void BM_TapConvergeFullBoard(benchmark::State& state) {
  engine::random::seed(7);
  auto m = mGame3::create(levelOf(7), 5, 5, "GAMEATYPE_NORMAL");
  m->begin();
  measureSteps(state, *m, layConverge, [](mGame3& model) { model.onCellTouched({3, 3}); });
}

void BM_TapGroupLargestGroup(benchmark::State& state) {
  engine::random::seed(11);
  auto m = mGameHedao10::create(levelOf(11), 5, 5, "GAMEATYPE_NORMAL");
  m->begin();
  measureSteps(
      state, *m,
      [](mGameHedao10& model) {
        model.forceToIdleState();
        layGroup(model);
      },
      [](mGameHedao10& model) {
        model.onCellTouched({1, 1});  // selects all 25
        model.onCellTouched({5, 5});  // merges them
      });
}

BENCHMARK(BM_TapConvergeFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapGroupLargestGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
