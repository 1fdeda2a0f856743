// A swipe of a 4 x 4 mode-0 model with its saving through Request (the local
// handler on a database in a fresh temporary folder) against the same save
// alone: the saved-game record of a board of the same size handed to
// Request::saveGameDataNM directly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/configs/kvq.h"
#include "app/db/dbManager.h"
#include "app/model/User.h"
#include "app/model/mGame.h"
#include "app/model/mGuanka.h"
#include "app/net/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

namespace {

// One player on a fresh database for the whole program.
std::shared_ptr<mGuanka> world() {
  static std::shared_ptr<mGuanka> level = [] {
    char pattern[] = "/tmp/tiles_core_save_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    engine::FileUtils::getInstance()->setWritablePath(std::string(dir) + "/");
    if (!dbManager::init()) std::abort();
    Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
    bool ok = false;
    Request::register_or_login([&ok](const Request::Response&) { ok = true; });
    if (!ok || !CurUser) std::abort();
    auto g = CurUser->getGuankaByItemid(101004000);
    if (!g) std::abort();
    return g;
  }();
  return level;
}

void BM_SaveAlone(benchmark::State& state) {
  auto level = world();
  engine::random::seed(7);
  auto m = mGame::create(level, 4, 4, kvq::GAMETYPE_NORMAL);
  m->begin();
  for (int i = 0; i < 12; ++i) m->move(i % 2 ? "u" : "l");
  SavedGame record;
  record.bestscore = m->bestscore;
  record.curscore = m->score;
  m->__saveLayout(record.layout);
  if (m->maxtile) record.maxtile = m->maxtile->serialize();
  const nlohmann::json saved = record.toJson();
  for (auto _ : state) Request::saveGameDataNM(level->itemid, saved);
}
BENCHMARK(BM_SaveAlone);

void BM_SwipePlusSave(benchmark::State& state) {
  auto level = world();
  engine::random::seed(7);
  auto m = mGame::create(level, 4, 4, kvq::GAMETYPE_NORMAL);
  m->begin();
  const char dirs[4][2] = {"l", "u", "r", "d"};
  std::size_t i = 0;
  for (auto _ : state) {
    m->move(dirs[i++ & 3]);
    if (m->_gameOver()) {
      state.PauseTiming();
      m->reset();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SwipePlusSave);

}  // namespace
