// Loading a game-data table from the app package: the largest tables, one
// whole load (read, decode, build the rows) per iteration.

#include <benchmark/benchmark.h>

#include "app/configs/ConfigManager.h"

namespace {

// Init and Count are template arguments, so one body serves each table without a call through a
// runtime pointer. The manager is shared, so later iterations load a table that has been loaded
// before.
template <bool (ConfigManager::*Init)(), std::size_t (*Count)()>
void loadTable(benchmark::State& state) {
  ConfigManager& cm = ConfigManager::getInstance();
  for (auto _ : state) {
    if (!(cm.*Init)()) state.SkipWithError("table did not load");
  }
  // Rows are counted after the loop, outside the measured time.
  state.SetLabel(std::to_string(Count()) + " rows");
}

// The getters are members of the manager, while Count takes a plain function, hence these
// wrappers.
std::size_t chengjiuRows() { return ConfigManager::getInstance().getAllChengjiuConfs().size(); }
std::size_t illustratedRows() { return ConfigManager::getInstance().getAllIllustratedConfs().size(); }
std::size_t guankaRows() { return ConfigManager::getInstance().getAllGuankaiosConfs().size(); }

void BM_LoadChengjiu(benchmark::State& s) { loadTable<&ConfigManager::initChengjiuConf, chengjiuRows>(s); }
void BM_LoadIllustrated(benchmark::State& s) { loadTable<&ConfigManager::initIllustratedConf, illustratedRows>(s); }
void BM_LoadGuankaIos(benchmark::State& s) { loadTable<&ConfigManager::initGuankaiosConf, guankaRows>(s); }

BENCHMARK(BM_LoadChengjiu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadIllustrated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadGuankaIos)->Unit(benchmark::kMicrosecond);

}  // namespace
