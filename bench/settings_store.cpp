// Settings reads from memory (a map lookup), against a plain map lookup, and
// a bus dispatch to one listener.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/GlobalEventBus.h"

namespace {

// Both statics are set up on the first call only, and the lambda fills the store through the
// initialiser of a dummy flag. Later callers get the same 1001 entries without refilling, and the
// address passed to setMemKV stays valid after a benchmark returns.
MemKV& filled() {
  static MemKV mem;
  static bool once = [] {
    for (int i = 0; i < 1000; ++i) mem.set(fmt::format("kSetting{}", i), i % 2 == 0);
    mem.set("kAchievementEnabled", true);
    return true;
  }();
  (void)once;
  return mem;
}

void BM_PlainMapLookup(benchmark::State& state) {
  // Holds the same 1001 keys and values as filled(), so the baseline searches a table of equal
  // size.
  std::unordered_map<std::string, bool> map;
  for (int i = 0; i < 1000; ++i) map[fmt::format("kSetting{}", i)] = i % 2 == 0;
  map["kAchievementEnabled"] = true;
  const std::string key = "kAchievementEnabled";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(BM_PlainMapLookup);

void BM_GetBool(benchmark::State& state) {
  GlobalSwitch::setMemKV(&filled());
  for (auto _ : state) benchmark::DoNotOptimize(GlobalSwitch::getBool("kAchievementEnabled", false));
}
BENCHMARK(BM_GetBool);

void BM_GetJsonCopy(benchmark::State& state) {
  GlobalSwitch::setMemKV(&filled());
  for (auto _ : state) benchmark::DoNotOptimize(GlobalSwitch::get("kAchievementEnabled"));
}
BENCHMARK(BM_GetJsonCopy);

// filled() sets no key of this name, so this times the lookup that finds nothing, with 3 passed as
// the default.
void BM_GetMissingWithDefault(benchmark::State& state) {
  GlobalSwitch::setMemKV(&filled());
  for (auto _ : state) benchmark::DoNotOptimize(GlobalSwitch::get<int>("kNotThere", 3));
}
BENCHMARK(BM_GetMissingWithDefault);

void BM_BusDispatchOneListener(benchmark::State& state) {
  int heard = 0;
  // The listener captures the local counter by reference, so it has to be removed before this
  // function returns.
  auto h = uifunc::addListener("SetTileScale", [&](const qv::QvEvent&) { ++heard; });
  for (auto _ : state) uifunc::dispatchEvent("SetTileScale");
  uifunc::removeListener(h);
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_BusDispatchOneListener);

}  // namespace
