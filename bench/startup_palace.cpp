// Start-up to the main scene's first frame, the whole process: the release
// `palace --headless --frames 1` on a fresh data folder and on one holding a
// played game (modes 0 and 1 open, a saved game, gold); before timing, one
// run of each checks that its first frame is the light main screen, and the
// counter locked_plates tells how many buildings it shows locked, rss_mb the
// peak resident memory of a run. The program is taken from PALACE_BIN, else
// from next to this benchmark; without one the benchmarks are skipped. With
// PALACE_BASE_BIN naming another build (the one to compare with), its runs
// are the "base" benchmarks of the same program run, interleaved with ours
// under --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/net/Request.h"
#include "support/PalaceRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using palacerun::palaceBinary;

std::string freshDir() {
  std::string pattern = (fs::temp_directory_path() / "palace-start-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

// One whole run of the program; true when it exited with 0. With a dump
// file the first frame's node tree is written there.
palacerun::Spawned spawnPalace(const std::string& bin, const std::string& dataDir, const std::string& dump = "") {
  std::vector<std::string> args = {bin, "--headless", "--frames", "1", "--data-dir", dataDir};
  if (!dump.empty()) {
    args.push_back("--dump-tree");
    args.push_back(dump);
  }
  return palacerun::spawnQuiet(std::move(args));
}
bool runPalace(const std::string& bin, const std::string& dataDir, const std::string& dump = "") {
  return spawnPalace(bin, dataDir, dump).ok;
}

// A 4x4 board in the form the swipe models save.
json savedGame() {
  json layout = json::array();
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y)
      layout.push_back({{"x", x},
                        {"y", y},
                        {"value", "1111000" + std::to_string(x * y * 8)},
                        {"mergedFrom", nullptr},
                        {"userdata", nullptr}});
  return {{"bestscore", 5120},
          {"curscore", 2048},
          {"layout", layout},
          {"maxtile", {{"x", 4}, {"y", 4}, {"value", "1111000128"}}}};
}

// What the first frame shows: the running scene's name and the number of
// locked plates on its map (-1 when the run failed).
std::pair<std::string, int> firstFrame(const std::string& bin, const std::string& dataDir) {
  const std::string dump = dataDir + "/first-frame.json";
  if (!runPalace(bin, dataDir, dump)) return {"", -1};
  std::ifstream in(dump);
  const json tree = json::parse(in, nullptr, false);
  fs::remove(dump);
  if (!tree.is_object()) return {"", -1};
  return {tree.value("name", ""), static_cast<int>(palacerun::named(tree, "weijiesuo_all").size())};
}

// After a first start: a saved game, a best score and a bought item, as a
// player leaves them.
bool playOneGame(const std::string& dir) {
  return palacerun::withPlayer(dir, [](bool& ok) {
    auto fail = [&ok](const Request::Response&) { ok = false; };
    Request::addGuankas({}, fail);
    Request::unlockGamemode(0, true, {}, fail);
    Request::unlockGamemode(1, true, {}, fail);
    Request::saveGameDataNM(101004001, savedGame(), {}, fail);
    Request::reportScoreNM(1, 5120, {}, fail);
    Request::accquireItems(json::array({{{"itemid", 101003001}, {"num", 300}}}), {}, fail);
    GlobalSwitch::set("music_is_on", false);
  });
}

// The program to start, without sound: ours, or the one to compare with;
// "" (and the benchmark skipped) when there is none.
std::string programOrSkip(benchmark::State& state, bool base) {
  const char* other = std::getenv("PALACE_BASE_BIN");
  const std::string bin = base ? std::string(other ? other : "") : palaceBinary();
  if (bin.empty()) {
    state.SkipWithError(base ? "no PALACE_BASE_BIN to compare with"
                             : "no palace binary (set PALACE_BIN or build it next to the benchmark)");
    return bin;
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return bin;
}

void BM_StartupFreshInstall(benchmark::State& state, bool base) {
  const std::string bin = programOrSkip(state, base);
  if (bin.empty()) return;
  {
    const std::string dir = freshDir();
    const auto [scene, plates] = firstFrame(bin, dir);
    fs::remove_all(dir);
    if (scene != "sMainEasy2") {
      state.SkipWithError("a fresh start did not open on the light main screen");
      return;
    }
    state.counters["locked_plates"] = plates;
  }
  double rss = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = freshDir();
    state.ResumeTiming();
    const palacerun::Spawned run = spawnPalace(bin, dir);
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    if (!run.ok) {
      state.SkipWithError("palace did not exit cleanly");
      return;
    }
    rss += run.residentMb;
    ++runs;
  }
  state.counters["rss_mb"] = rss / std::max(runs, 1.0);
}
BENCHMARK_CAPTURE(BM_StartupFreshInstall, ours, false)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupFreshInstall, base, true)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupPlayedGame(benchmark::State& state, bool base) {
  const std::string bin = programOrSkip(state, base);
  if (bin.empty()) return;
  const std::string dir = freshDir();
  if (!runPalace(bin, dir) || !playOneGame(dir)) {
    fs::remove_all(dir);
    state.SkipWithError("the played game could not be prepared");
    return;
  }
  const auto [scene, plates] = firstFrame(bin, dir);
  if (scene != "sMainEasy2") {
    fs::remove_all(dir);
    state.SkipWithError("a played start did not open on the main screen");
    return;
  }
  state.counters["locked_plates"] = plates;
  double rss = 0, runs = 0;
  for (auto _ : state) {
    const palacerun::Spawned run = spawnPalace(bin, dir);
    if (!run.ok) {
      state.SkipWithError("palace did not exit cleanly");
      break;
    }
    rss += run.residentMb;
    ++runs;
  }
  state.counters["rss_mb"] = rss / std::max(runs, 1.0);
  fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_StartupPlayedGame, ours, false)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupPlayedGame, base, true)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
