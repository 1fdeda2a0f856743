#pragma once
// Shared pieces of the tile-model tests: a stand-in for the local request
// handler that keeps one level row in memory, the tests' world, an event
// recorder, and board helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/db/RefusedData.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/net/RequestHandler.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/RecordingHandler.h"
#include "support/TempDir.h"

namespace tiles_test {

// Keeps the level rows in memory and answers the saved-game and score
// operations the way the local handler does; every other operation fails.
class LevelRowsHandler : public testsupport::RecordingHandler {
 public:
  std::map<long long, nlohmann::json> rows;
  std::vector<nlohmann::json> savedRecords;  // what the saves handed over
  std::vector<std::pair<std::string, long long>> reports;
  long long serverTime = 1767000000000;  // ms

  nlohmann::json& row(long long itemid) {
    auto& r = rows[itemid];
    if (r.is_null()) {
      r = {{"id", itemid - 101004000 + 1},
           {"itemid", itemid},
           {"gamemode", itemid - 101004000},
           {"hisBestScoreNm", 0},
           {"wkyBestScoreNm", 0},
           {"wkyBestScoreSk", 0},
           {"savedNm", ""},
           {"savedWkNormal", ""},
           {"savedWkSkill", ""}};
    }
    return r;
  }
  void answerRow(long long itemid, const Done& done) {
    done(Request::success({{"guankas", nlohmann::json::array({row(itemid)})}}));
  }
  void store(const char* op, const char* savedKey, const char* bestKey, bool weekly, long long itemid,
             const nlohmann::json& saved, const Done& done) {
    calls.push_back(op);
    savedRecords.push_back(saved);
    auto& r = row(itemid);
    if (saved.is_null()) {
      r[savedKey] = "";
    } else {
      nlohmann::json rec = saved;
      if (weekly) {
        auto old = mGuanka::decodeSaved(r[savedKey]);
        rec["beginTS"] = (old && old->contains("beginTS")) ? (*old)["beginTS"] : nlohmann::json(serverTime);
      }
      r[savedKey] = rec.dump();
      r[bestKey] = std::max(r[bestKey].get<long long>(), saved.value("bestscore", 0LL));
    }
    answerRow(itemid, done);
  }
  void report(const char* op, const char* bestKey, int mode, long long score, const Done& done) {
    calls.push_back(op);
    reports.push_back({op, score});
    auto& r = row(101004000 + mode);
    r[bestKey] = std::max(r[bestKey].get<long long>(), score);
    answerRow(101004000 + mode, done);
  }

  void fail(const Done& d) { d(Request::failureWithoutRecord()); }
  // Operations the models do not use are refused, and not listed in calls.
  void answer(const char*, const Done& d) override { fail(d); }
  void saveGameDataNM(long long id, const nlohmann::json& s, Done d) override {
    store("saveGameDataNM", "savedNm", "hisBestScoreNm", false, id, s, d);
  }
  void saveGameDataWkNormal(long long id, const nlohmann::json& s, Done d) override {
    store("saveGameDataWkNormal", "savedWkNormal", "wkyBestScoreNm", true, id, s, d);
  }
  void saveGameDataWkSkill(long long id, const nlohmann::json& s, Done d) override {
    store("saveGameDataWkSkill", "savedWkSkill", "wkyBestScoreSk", true, id, s, d);
  }
  void reportScoreNM(int m, long long s, Done d) override { report("reportScoreNM", "hisBestScoreNm", m, s, d); }
  void reportScoreWkNormal(int m, long long s, Done d) override {
    report("reportScoreWkNormal", "wkyBestScoreNm", m, s, d);
  }
  void reportScoreWkSkill(int m, long long s, Done d) override {
    report("reportScoreWkSkill", "wkyBestScoreSk", m, s, d);
  }
};

// Every event name the swipe model emits.
inline const std::vector<std::string>& allEventNames() {
  static const std::vector<std::string> names = {
      "swipespeed",     "move",      "merge",    "newtile",   "delete",     "switch",          "maxtile",
      "onhit",          "onhitdead", "score",    "bestscore", "deltascore", "maxcat",          "combo",
      "validOperation", "stepDone",  "gameover", "newgame",   "quickreset", "lotteryOnReplay", "unmove",
      "unmerge",        "unnewtile", "undelete", "unswitch",  "unmaxtile",  "unonhit",         "unonhitdead"};
  return names;
}

struct Recorded {
  std::string name;  // as the model named it
  TileEventRef payload;
  std::string payloadName;  // the name the payload carried when it was heard
};

// Listens to the named events of a model (by default every event of the
// swipe model) and keeps them in order.
class Recorder {
 public:
  std::vector<Recorded> events;
  template <class M>
  void attach(M& m, const std::vector<std::string>& eventNames = allEventNames()) {
    for (const auto& n : eventNames) {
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
  std::vector<const Recorded*> named(const std::string& n) const {
    std::vector<const Recorded*> out;
    for (const auto& e : events)
      if (e.name == n) out.push_back(&e);
    return out;
  }
  int count(const std::string& n) const { return static_cast<int>(named(n).size()); }
  void clear() { events.clear(); }
};

// The world of a model test: a current player whose level rows `Handler`
// keeps in memory, a seeded random engine, a processor clock set by hand and
// a fresh writable folder (where refused stored data is kept aside).
template <class Handler>
class ModelWorld : public ::testing::Test {
 protected:
  explicit ModelWorld(std::uint32_t seed) : seed_(seed) {}

  std::shared_ptr<Handler> handler = std::make_shared<Handler>();
  double clockNow = 100.0;
  testsupport::TempDir tmp;

  void SetUp() override {
    engine::random::seed(seed_);
    engine::clock::setProcessTimeSource([this] { return clockNow; });
    writable_ = engine::FileUtils::getInstance()->getWritablePath();
    engine::FileUtils::getInstance()->setWritablePath(tmp.path());
    Request::setHandler(handler);
    CurUser = std::make_shared<User>();
  }
  void TearDown() override {
    engine::clock::setProcessTimeSource({});
    CurUser.reset();
    Request::setHandler(nullptr);
    engine::FileUtils::getInstance()->setWritablePath(writable_);
  }

  std::shared_ptr<mGuanka> level(int mode) {
    const long long itemid = 101004000 + mode;
    CurUser->networkUpdate({{"id", 1}, {"guankas", nlohmann::json::array({handler->row(itemid)})}});
    return CurUser->getGuankaByItemid(itemid);
  }
  // Stores a saved game for the mode (normal type) before a model is made.
  void storeSaved(int mode, const nlohmann::json& saved, const char* key = "savedNm") {
    handler->row(101004000 + mode)[key] = saved.is_string() ? saved.get<std::string>() : saved.dump();
  }
  // The stored saved game of the mode, decoded; null when none.
  nlohmann::json storedSaved(int mode, const char* key = "savedNm") {
    const nlohmann::json& v = handler->row(101004000 + mode)[key];
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return nullptr;
    return nlohmann::json::parse(v.get_ref<const std::string&>());
  }
  // The texts kept aside in the writable folder so far.
  std::vector<std::string> keptAside() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(RefusedData::folder(), ec)) {
      std::ifstream in(entry.path());
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }

 private:
  std::uint32_t seed_;
  std::string writable_;
};

// The swipe-model tests' world.
class ModelTest : public ModelWorld<LevelRowsHandler> {
 protected:
  ModelTest() : ModelWorld(1234) {}
  std::shared_ptr<mGame> model(int mode, const char* type = "GAMEATYPE_NORMAL") {
    GameConf* conf = GameConf::lookup(mode);
    return mGame::create(level(mode), conf->rows(), conf->cols(), type);
  }
};

// Board text: rows separated by "/", cells by blanks, "." for empty, a number
// for the key of the mode's tile.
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
std::string boardText(const M& m, const TilePtr& skip = nullptr) {
  std::string out;
  for (int r = 1; r <= m.rows; ++r) {
    if (r > 1) out += "/";
    for (int c = 1; c <= m.cols; ++c) {
      if (c > 1) out += " ";
      const TilePtr& t = m.grid->getCellContent({r, c});
      out += (t && t != skip) ? std::to_string(t->key()) : ".";
    }
  }
  return out;
}

}  // namespace tiles_test
