// A swipe of a 4 x 4 mode-0 model with its saving through Request (the local
// handler on a database in a fresh temporary folder) against the saves alone:
// the saved-game records of the same game, played beforehand, handed to
// Request::saveGameDataNM directly in the same order. Each save writes a
// record that differs from the one before, as in play (an unchanged record
// would cost the database far less).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/SwipeInTurn.h"
#include "support/TempFolder.h"

namespace {

// One player on a fresh database for the whole program, in a folder that
// goes when the program ends.
std::shared_ptr<mGuanka> world() {
  static benchsupport::TempFolder folder("swipe_model_save");
  static std::shared_ptr<mGuanka> level = [] {
    engine::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
    if (!dbManager::init()) std::abort();
    gameMain::installLinks();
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

// Keeps the records the model hands to its persistence instead of saving them.
class RecordingGame : public mGame {
 public:
  RecordingGame(std::shared_ptr<mGuanka> g, int r, int c, std::string t) : mGame(std::move(g), r, c, std::move(t)) {}
  std::vector<nlohmann::json>* out = nullptr;
  void _setSavedGameData(const SavedGame* record) override {
    if (out && record) out->push_back(record->toJson());
  }
  std::optional<nlohmann::json> _getSavedGameData() override { return std::nullopt; }
  long long _getSavedBestScore() override { return 0; }
  void _reportScore(long long) override {}
};

// The records of the game BM_SwipePlusSave plays: same seed, same swipes.
const std::vector<nlohmann::json>& recordedSaves() {
  static const std::vector<nlohmann::json> saves = [] {
    std::vector<nlohmann::json> out;
    engine::random::seed(7);
    auto m = mGame::make<RecordingGame>(world(), 4, 4, kvq::GAMETYPE_NORMAL);
    m->begin();
    m->out = &out;
    const char dirs[4][2] = {"l", "u", "r", "d"};
    for (std::size_t i = 0; out.size() < 20000; ++i) {
      m->move(dirs[i & 3]);
      if (m->_gameOver()) {
        m->out = nullptr;
        m->reset();
        m->out = &out;
      }
    }
    return out;
  }();
  return saves;
}

void BM_SaveAlone(benchmark::State& state) {
  auto level = world();
  const auto& saves = recordedSaves();
  std::size_t i = 0;
  for (auto _ : state) {
    Request::saveGameDataNM(level->itemid, saves[i]);
    if (++i == saves.size()) i = 0;
  }
}
BENCHMARK(BM_SaveAlone);

void BM_SwipePlusSave(benchmark::State& state) {
  auto level = world();
  engine::random::seed(7);
  auto m = mGame::create(level, 4, 4, kvq::GAMETYPE_NORMAL);
  m->begin();
  benchsupport::swipeInTurn(state, *m);
}
BENCHMARK(BM_SwipePlusSave);

}  // namespace
