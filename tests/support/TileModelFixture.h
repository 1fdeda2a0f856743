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

#include "app/model/TileEvent.h"
#include "app/model/User.h"
#include "app/model/game/GameConf.h"
#include "app/model/mGuanka.h"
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

struct Recorded {
  std::string name;  // as the model named it
  TileEventRef payload;
  std::string payloadName;  // the name the payload carried when it was heard
};

class Recorder {
 public:
  std::vector<Recorded> events;
  template <class M>
  void attach(M& m) {
    for (const auto& n : allNames()) {
      m.addEventListener(n, [this, n](const qv::QvEvent& e) {
        Recorded r{n, {}, {}};
        if (const auto* p = e.data<TileEventRef>()) {
          r.payload = *p;
          if (*p) r.payloadName = (*p)->name;
        }
        events.push_back(std::move(r));
      });
    }
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
  // The names without the score events, for order checks.
  std::vector<const Recorded*> named(const std::string& n) const {
    std::vector<const Recorded*> out;
    for (const auto& e : events)
      if (e.name == n) out.push_back(&e);
    return out;
  }
  int count(const std::string& n) const { return static_cast<int>(named(n).size()); }
  void clear() { events.clear(); }
};

// Board text: rows separated by "/", cells by blanks, "." for empty, the key
// of the mode's tile otherwise.
template <class M>
void setBoard(M& m, const std::string& text) {
  m.grid->clear();
  std::istringstream rows(text);
  std::string rowText;
  int r = 0;
  while (std::getline(rows, rowText, '/')) {
    ++r;
    std::istringstream cells(rowText);
    std::string cell;
    int c = 0;
    while (cells >> cell) {
      ++c;
      if (cell != ".") m.grid->insertTile(m.gameconf_->makeTile(r, c, std::stoi(cell)));
    }
  }
}

template <class M>
std::string boardText(const M& m) {
  std::string out;
  for (int r = 1; r <= m.rows; ++r) {
    if (r > 1) out += "/";
    for (int c = 1; c <= m.cols; ++c) {
      if (c > 1) out += " ";
      const TilePtr& t = m.grid->getCellContent({r, c});
      out += t ? std::to_string(t->key()) : ".";
    }
  }
  return out;
}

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
