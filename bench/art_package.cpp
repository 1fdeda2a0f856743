// What the package's art costs. BM_ArtStartupAndMemory runs the program
// (`palace --headless`, a fresh data folder each time) in turns with the
// package and with a bare package that holds only the tables and layouts
// (every picture a labelled square): the time to the first frame of the main
// screen and the resident memory of the process after 30 frames on it, each
// with its ratio art / bare, in one run. BM_MapTexturesLoadOnce scrolls the
// rich-style map for ten seconds of game time and counts the textures the
// cache holds before and after: the map's pictures are loaded once. The
// frame time against raw SDL_Renderer is bench_mainscreen_frame's. The
// program is taken from PALACE_BIN, else from next to this benchmark
// (palacerun::palaceBinary).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/TextureCache.h"
#include "mainscreen_world.h"
#include "support/PalaceRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using palacerun::palaceBinary;

std::string tempDir(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / stem).string();
  return ::mkdtemp(pattern.data());
}

using Run = palacerun::Spawned;

// One run of the program on a fresh data folder with the given package.
Run runPalace(const std::string& bin, const std::string& package, int frames) {
  const std::string data = tempDir("palace-art-XXXXXX");
  std::vector<std::string> args = {bin, "--headless", "--frames", std::to_string(frames), "--data-dir", data};
  std::vector<std::string> env = {"PALACE_RES_DIR=" + package, "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (kv.rfind("PALACE_RES_DIR=", 0) != 0 && kv.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
        kv.rfind("SDL_VIDEODRIVER=", 0) != 0)
      env.push_back(kv);
  }
  const Run run = palacerun::spawnQuiet(std::move(args), &env);
  fs::remove_all(data);
  return run;
}

void BM_ArtStartupAndMemory(benchmark::State& state) {
  const std::string bin = palaceBinary();
  if (bin.empty()) {
    state.SkipWithError("no palace binary (set PALACE_BIN or build it next to the benchmark)");
    return;
  }
  const fs::path package = PALACE_RES_DIR;
  // The bare package: the tables and layouts, no picture, sheet or sound.
  const std::string bare = tempDir("palace-bare-XXXXXX");
  for (const char* keep : {"client_config", "layouts"})
    fs::create_directory_symlink(package / keep, fs::path(bare) / keep);
  double startArt = 0, startBare = 0, memArt = 0, memBare = 0;
  int n = 0;
  for (auto _ : state) {
    const Run a = runPalace(bin, package.string(), 1), b = runPalace(bin, bare, 1);
    const Run ma = runPalace(bin, package.string(), 30), mb = runPalace(bin, bare, 30);
    if (!a.ok || !b.ok || !ma.ok || !mb.ok) {
      state.SkipWithError("palace did not exit cleanly");
      break;
    }
    startArt += a.seconds, startBare += b.seconds, memArt += ma.residentMb, memBare += mb.residentMb;
    ++n;
  }
  fs::remove_all(bare);
  if (n == 0) return;
  state.counters["start_ms_art"] = startArt / n * 1000;
  state.counters["start_ms_bare"] = startBare / n * 1000;
  state.counters["start_ratio"] = startArt / startBare;
  state.counters["rss_mb_art"] = memArt / n;
  state.counters["rss_mb_bare"] = memBare / n;
  state.counters["rss_ratio"] = memArt / memBare;
}
BENCHMARK(BM_ArtStartupAndMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MapTexturesLoadOnce(benchmark::State& state) {
  bench::MainScreenWorld world("sMainEasy", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, true);
  auto* d = engine::Director::getInstance();
  auto* textures = engine::TextureCache::getInstance();
  const auto first = textures->getTextureCount();
  auto* sv = world.main->sv();
  const float lowest = sv->getContentSize().height - sv->getInnerContainerSize().height;
  float y = sv->getInnerContainerPosition().y, dir = 1;
  for (auto _ : state) {
    y += dir * 4.f;
    if (y > 0 || y < lowest) dir = -dir;
    sv->setInnerContainerPosition({0, y});
    d->tick(1.f / 60.f);
    d->drawScene();
  }
  state.counters["textures_first_frame"] = static_cast<double>(first);
  state.counters["textures_after"] = static_cast<double>(textures->getTextureCount());
  if (textures->getTextureCount() != first) state.SkipWithError("the map loaded textures again while it ran");
}
BENCHMARK(BM_MapTexturesLoadOnce)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
