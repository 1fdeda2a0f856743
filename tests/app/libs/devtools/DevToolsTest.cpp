// Profiler, leak finder, Game Center bridge and the JSON-file store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/libs/devtools/CMemoryDebug.h"
#include "app/libs/devtools/ProfSimple.h"
#include "app/libs/devtools/lgamecenter.h"
#include "app/libs/devtools/yaPerm.h"
#include "engine/Clock.h"
#include "engine/native/NativeRegistry.h"
#include "support/EngineFixture.h"
#include "support/GameLog.h"
#include "support/ProfiledCall.h"

namespace {

using testsupport::profiled;
using testsupport::readFile;

// Gives the tools a clock that moves only when a test changes now_, so measured times are exact.
// TearDown also stops the profiler, a singleton that a failed test could leave running.
class DevToolsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::clock::setProcessTimeSource([this] { return now_; });
  }
  void TearDown() override {
    ProfSimple::getInstance().stop();
    // The time source captures this and must be dropped before the fixture is destroyed.
    engine::clock::setProcessTimeSource({});
    engine::native::registry::reset();
    EngineTest::TearDown();
  }
  double now_ = 10.0;
};

TEST_F(DevToolsTest, ProfilerCountsInnermostCallsAndWritesItsTable) {
  testsupport::GameLog log(tmp_.file("log"));
  ProfSimple& p = ProfSimple::getInstance();
  p.start();
  // A second start while profiling only logs a line; the run already begun continues.
  p.start();
  EXPECT_TRUE(log.mentions("ProfSimple already on~!"));
  const std::string f = "app/model/boards/mGame.cpp";
  // move: 2 calls of 0.5 s; a nested call of step counts only the inner one.
  for (int i = 0; i < 2; ++i) {
    p.onCall(f, "move");
    now_ += 0.5;
    p.onReturn(f, "move");
  }
  p.onCall(f, "step");
  p.onCall(f, "step");
  // Both step calls are open while 0.25 s pass. The inner return books that time; the outer
  // return, a second later, adds neither a call nor its 1.25 s.
  now_ += 0.25;
  p.onReturn(f, "step");
  now_ += 1.0;
  p.onReturn(f, "step");
  // Ignored: no name, the engine, the log, the libraries.
  p.onCall(f, "");
  p.onCall("engine/Node.cpp", "addChild");
  p.onCall("app/utilities/qvLog.cpp", "writeLine");
  p.onCall("app/libs/umeng/umeng.cpp", "event");
  // Ignored as well, so the rule for libraries does not insist on a slash after "libs".
  p.onCall("app/libsXumeng.cpp", "event");
  EXPECT_EQ(p.record(f, "move")->calls, 2u);
  EXPECT_DOUBLE_EQ(p.record(f, "move")->total_time, 1.0);
  EXPECT_EQ(p.record(f, "step")->calls, 1u);
  EXPECT_DOUBLE_EQ(p.record(f, "step")->total_time, 0.25);
  EXPECT_EQ(p.record(f, ""), nullptr);
  EXPECT_EQ(p.record("engine/Node.cpp", "addChild"), nullptr);
  EXPECT_EQ(p.record("app/utilities/qvLog.cpp", "writeLine"), nullptr);
  EXPECT_EQ(p.record("app/libsXumeng.cpp", "event"), nullptr);

  now_ += 0.25;
  p.stop();
  // The clock went from 10.0 to 12.5: two moves of 0.5, then 0.25, 1.0 and 0.25. The total
  // therefore includes time that no record holds.
  EXPECT_DOUBLE_EQ(p.totalTime(), 2.5);
  p.print();
  // The column widths add up to 127, the length of the dashed line. The average is total time over
  // calls, 1.0 / 2 = 0.5 for move.
  const char* fmtRow = "%-40s%-30s%-12s%-25s%-20s";
  const std::string expected = "total time : 2.5\n\n" +
                               fmt::sprintf(fmtRow, "file", "func", "call times", "avr. time", "total time") + "\n" +
                               std::string(127, '-') + "\n" + fmt::sprintf(fmtRow, f, "move", "2", "0.5", "1") + "\n" +
                               fmt::sprintf(fmtRow, f, "step", "1", "0.25", "0.25") + "\n";
  EXPECT_EQ(readFile(tmp_.file("profile.txt")), expected);

  // A new run empties the file; scopes report through the hook.
  p.start();
  EXPECT_EQ(readFile(tmp_.file("profile.txt")), "");
  profiled(&now_);
  p.stop();
  p.print();
  const std::string report = readFile(tmp_.file("profile.txt"));
  // The hook reports the function with its parameter list, unlike the bare names passed to onCall
  // above.
  EXPECT_NE(report.find("profiled(double*)"), std::string::npos) << report;
  EXPECT_NE(report.find("0.125"), std::string::npos) << report;
  // Absolute paths are judged too, so the match is not tied to the start of the path.
  EXPECT_FALSE(ProfSimple::ignored("/src/app/model/mGame.cpp", "void f()"));
  EXPECT_TRUE(ProfSimple::ignored("/src/app/libs/devtools/ProfSimple.cpp", "f"));
}

TEST_F(DevToolsTest, LeakFinderLogsThePathBackToTheGlobals) {
  using CMemoryDebug::Value;
  testsupport::GameLog log(tmp_.file("log"));
  // Builds the chain globals, dispatcher, onTouch, captured target, leaked object. The search has
  // to cross both map entries and function captures to find it.
  auto leaked = Value::map("leaked");
  auto holder = Value::function("onTouch");
  holder->capture("self", Value::map("view"));
  holder->capture("target", leaked);
  auto listeners = Value::map("listeners");
  listeners->set("onTouch", holder);
  auto cycle = Value::map("cycle");
  // A map that contains itself checks that the search ends on cycles.
  cycle->set("back", cycle);
  CMemoryDebug::globals().set("cycle", cycle).set("dispatcher", listeners);

  EXPECT_TRUE(CMemoryDebug::findObjectInGlobal(leaked.get()));
  std::vector<std::string> path;
  // Log lines are read in order, so path runs from the object outwards to the globals. "table key"
  // is among the fragments to show that it does not appear for this chain.
  for (const auto& l : log.lines())
    for (const char* part :
         {"Finded Object", "upvalue name:[target]", "key:[onTouch]", "key:[dispatcher]", "table key"})
      if (l.find(part) != std::string::npos) path.push_back(part);
  EXPECT_EQ(path, (std::vector<std::string>{"upvalue name:[target]", "key:[onTouch]", "key:[dispatcher]"}));

  // A key that is the object, and a map key that leads to it.
  auto keyed = Value::map("keyed");
  auto secret = Value::other("secret");
  keyed->set(secret, Value::other("v"));
  // visited holds the objects already searched. It is cleared before each new search, since
  // leftovers could hide a path.
  std::set<const Value*> visited;
  EXPECT_TRUE(CMemoryDebug::findObject(secret.get(), keyed.get(), visited));
  auto outer = Value::map("outer");
  // Here the map holding secret is itself a key, so the search must descend into keys as well as
  // values.
  outer->set(keyed, Value::other("x"));
  log.clear();
  visited.clear();
  EXPECT_TRUE(CMemoryDebug::findObject(secret.get(), outer.get(), visited));
  EXPECT_TRUE(log.mentions("table key"));

  // Only a local variable refers to this map, so no path from the globals exists.
  auto lonely = Value::map("lonely");
  EXPECT_FALSE(CMemoryDebug::findObjectInGlobal(lonely.get()));
  visited.clear();
  // A null starting point is allowed and finds nothing.
  EXPECT_FALSE(CMemoryDebug::findObject(lonely.get(), nullptr, visited));
}

TEST_F(DevToolsTest, GameCenterPassesArgumentsByNameAndFallsBackOnFailure) {
  testsupport::GameLog log(tmp_.file("log"));
  EXPECT_EQ(lgamecenter::isGameCenterAvailable(), false);  // no native class
  EXPECT_TRUE(log.mentions("Error:class not found"));

  nlohmann::json seen;
  engine::native::registry::registerObjcClass(
      lgamecenter::kNativeClass,
      {{"isGameCenterAvailable",
        [](const engine::native::ObjcCall&) { return engine::native::Answer<nlohmann::json>::ok(true); }},
       {"reportHighScore",
        [&](const engine::native::ObjcCall& c) {
          // Keeps the arguments so that their names and values can be compared after the call.
          seen = c.args->values;
          return engine::native::Answer<nlohmann::json>::ok("sent");
        }},
       {"highScoreForLeaderboard", [](const engine::native::ObjcCall&) {
          return engine::native::Answer<nlohmann::json>::fail("not signed in");
        }}});
  EXPECT_EQ(lgamecenter::isGameCenterAvailable(), true);
  EXPECT_EQ(lgamecenter::reportHighScore(4096, lgamecenter::leaderboards().at("huafei")), "sent");
  EXPECT_EQ(seen, (nlohmann::json{{"score", 4096}, {"identifier", "score_davuduzi_huafei"}}));
  // A failed answer is logged and replaced by 0, so the caller cannot tell it from a real score of
  // 0.
  EXPECT_EQ(lgamecenter::highScoreForLeaderboard("score_davuduzi_huafei"), 0);
  EXPECT_TRUE(log.mentions("Error:not signed in"));
  // The class is registered but this method is not, which gives a different error from the missing
  // class above.
  lgamecenter::showLeaderboard("x");
  EXPECT_TRUE(log.mentions("Error:method not found"));
  EXPECT_EQ(lgamecenter::leaderboards().size(), 5u);
  for (const auto& [key, id] : lgamecenter::leaderboards()) EXPECT_EQ(id.rfind("score_davuduzi_", 0), 0u) << key;
}

TEST_F(DevToolsTest, PermanentStoreKeepsItsMapInOneFile) {
  testsupport::GameLog log(tmp_.file("log"));
  yaPerm& perm = yaPerm::getInstance();
  perm.init();
  // With no file present, init creates one holding an empty object.
  EXPECT_EQ(readFile(tmp_.file("yaPerm.json")), "{}");
  EXPECT_TRUE(log.mentions("self.data "));
  perm.set("lastLevel", 7);
  perm.set("off", false);
  // An empty key and a null value are both dropped, as the final comparison of data() shows.
  perm.set("", 1);
  perm.set("none", nullptr);
  EXPECT_EQ(perm.get("lastLevel", 0), 7);
  // A stored false reads as the default, although data() still holds it. Callers cannot use get to
  // tell false from a missing key.
  EXPECT_EQ(perm.get("off", "d"), "d");
  EXPECT_EQ(perm.get("missing", "d"), "d");
  EXPECT_EQ(perm.get("", "d"), "d");
  EXPECT_EQ(readFile(tmp_.file("yaPerm.json")), "{}");  // nothing written before flush
  ASSERT_TRUE(perm.flush());
  // init loads the file again, so the 7 below comes from disk and proves that flush wrote it.
  perm.init();
  EXPECT_EQ(perm.get("lastLevel", 0), 7);
  EXPECT_EQ(perm.data(), (nlohmann::json{{"lastLevel", 7}, {"off", false}}));

  // A damaged file leads to an empty map and a log line, not to an exception.
  tmp_.write("yaPerm.json", "{not json");
  perm.init();
  EXPECT_EQ(perm.data(), nlohmann::json::object());
  EXPECT_TRUE(log.mentions("yaPerm - not a JSON object"));
}

}  // namespace
