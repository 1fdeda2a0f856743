#pragma once
// Shared pieces of the special-mode model tests: the in-memory level rows of
// the core's tests with the cold-palace report added, an event recorder for
// any model, and board helpers that read and write boards as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/boards/TileEvent.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/utilities/QvEvent.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "support/ModelFixture.h"

namespace tilemodeltest {

// The core's level rows plus the cold-palace report: keeps the smaller of
// the stored best and the result.
class Rows : public tiles_test::LevelRowsHandler {
 public:
  std::vector<long long> lgReports;
  void reportScoreLG(int mode, long long moves, Done d) override {
    calls.push_back("reportScoreLG");
    lgReports.push_back(moves);
    auto& r = row(101004000 + mode);
    const long long old = r.contains("hisBestScoreLg") ? r["hisBestScoreLg"].get<long long>() : 9999;
    r["hisBestScoreLg"] = std::min(old, moves);
    answerRow(101004000 + mode, d);
  }
};

// Every event name any model of these modes emits.
inline const std::vector<std::string>& allNames() {
  static const std::vector<std::string> names = {
      "swipespeed",      "move",        "merge",    "newtile",   "delete",     "switch",          "maxtile",
      "onhit",           "onhitdead",   "score",    "bestscore", "deltascore", "maxcat",          "combo",
      "validOperation",  "stepDone",    "gameover", "newgame",   "quickreset", "lotteryOnReplay", "unmove",
      "unmerge",         "unnewtile",   "undelete", "unswitch",  "unmaxtile",  "unonhit",         "unonhitdead",
      "nexttile",        "onBatchDone", "IDLE",     "TRAVERSE",  "WAIT4MERGE", "MERGING",         "cancelHighlight",
      "checkIllustrated"};
  return names;
}

// The recorder of these tests hears every name above.
class Recorder : public tiles_test::Recorder {
 public:
  template <class M>
  void attach(M& m) {
    tiles_test::Recorder::attach(m, allNames());
  }
};

using tiles_test::boardText;
using tiles_test::Recorded;
using tiles_test::setBoard;

inline std::vector<int> keysOf(const std::vector<TilePtr>& tiles) {
  std::vector<int> out;
  for (const auto& t : tiles) out.push_back(t->key());
  return out;
}

// The special-mode tests' world, with the cold-palace report.
class SpecialTest : public tiles_test::ModelWorld<Rows> {
 protected:
  SpecialTest() : ModelWorld(4321) {}
  template <class M>
  std::shared_ptr<M> make(int mode, const char* type = "GAMEATYPE_NORMAL") {
    GameConf* conf = GameConf::lookup(mode);
    return M::create(level(mode), conf->rows(), conf->cols(), type);
  }
};

}  // namespace tilemodeltest
