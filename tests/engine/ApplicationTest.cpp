/*
 * Checks how the program starts and runs without a window: option parsing, the input script
 * format, a scripted headless run and a seeded run. The run tests fill an Application::Options,
 * pass Application::run a callback that builds the scene, and let listeners record into local
 * variables that are asserted once run has returned. Their scripts are real files in the temporary
 * folder, so the input goes the whole way from text to listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/InputScript.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class ApplicationTest : public testsupport::EngineTest {};

// Lays the arguments out as main would get them, with a program name in front. The strings are
// taken by value because argv needs writable char pointers, and they must stay alive until
// parseOptions returns.
std::optional<Application::Options> parse(std::vector<std::string> args, std::string* error) {
  std::vector<char*> argv;
  static std::string prog = "palace";
  argv.push_back(prog.data());
  for (auto& a : args) argv.push_back(a.data());
  return Application::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

TEST_F(ApplicationTest, OptionsParseAndUnknownOnesAreRefused) {
  std::string error;
  auto o =
      parse({"--headless", "--frames", "12", "--screenshot", "a.png", "--data-dir", "d", "--input", "in.txt"}, &error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 12);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_EQ(o->inputFile, "in.txt");
  EXPECT_EQ(parse({"--dump-tree", "t.json"}, &error)->dumpTree, "t.json");
  auto window = parse({"--window", "1280x800"}, &error);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowWidth, 1280);
  EXPECT_EQ(window->windowHeight, 800);
  EXPECT_EQ(parse({}, &error)->windowWidth, 0);  // the default size
  EXPECT_FALSE(parse({}, &error)->seed);         // a fresh seed each start
  // Zero is a seed like any other: the option holds a value here, unlike the empty one above.
  EXPECT_EQ(parse({"--seed", "0"}, &error)->seed, 0u);
  // 4294967295 is 2^32 - 1, the largest value that fits; one more is among the refused cases
  // below.
  EXPECT_EQ(parse({"--seed", "4294967295"}, &error)->seed, 4294967295u);
  struct Bad {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows cover a missing value, a negative one, trailing characters such as "3x", half a size,
  // a zero side and a number past the upper limit. A word without dashes is refused too.
  for (const Bad& b : std::vector<Bad>{{{"--bogus"}, "unknown option --bogus"},
                                       {{"--frames"}, "--frames needs a whole number"},
                                       {{"--frames", "-3"}, "--frames needs a whole number"},
                                       {{"--frames", "3x"}, "--frames needs a whole number"},
                                       {{"--screenshot"}, "--screenshot needs a file"},
                                       {{"--dump-tree"}, "--dump-tree needs a file"},
                                       {{"--window"}, "--window needs a size WxH"},
                                       {{"--window", "1280"}, "--window needs a size WxH"},
                                       {{"--window", "0x800"}, "--window needs a size WxH"},
                                       {{"--window", "12x"}, "--window needs a size WxH"},
                                       {{"--window", "20000x800"}, "--window needs a size WxH"},
                                       {{"--seed"}, "--seed needs a whole number from 0 to 4294967295"},
                                       {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
                                       {{"--seed", "12a"}, "--seed needs a whole number from 0 to 4294967295"},
                                       {{"--seed", "1.5"}, "--seed needs a whole number from 0 to 4294967295"},
                                       {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
                                       {{"headless"}, "unknown option headless"}}) {
    EXPECT_FALSE(parse(b.args, &error));
    // The same string serves every row, so each failed parse has to replace the message of the one
    // before.
    EXPECT_EQ(error, b.message);
  }
  EXPECT_NE(std::string(Application::usage()).find("--input FILE"), std::string::npos);
}

TEST_F(ApplicationTest, InputScriptCommandsAndErrors) {
  std::string error;
  // The comment and the blank line give no events, and the key line stands before the earlier tap
  // on purpose.
  auto s = InputScript::parse("# comment\n\n1.0 key back\n0.5 tap 10 20\n2 drag 0 0 100 0 1\n", &error);
  ASSERT_TRUE(s) << error;
  const auto& ev = s->events();
  // The tap gives a down and an up, the key gives two events as well, and the one-second drag
  // gives twelve, the last of them its touch up: 16 in all.
  ASSERT_EQ(ev.size(), 2u + 2u + 12u);
  // Events are ordered by time and not by line, so the tap at 0.5 comes before the key at 1.0.
  EXPECT_EQ(ev[0].kind, InputScript::Event::Kind::TouchDown);
  EXPECT_DOUBLE_EQ(ev[0].time, 0.5);
  EXPECT_EQ(ev[1].kind, InputScript::Event::Kind::TouchUp);
  EXPECT_EQ(ev[2].key, KeyCode::Back);
  EXPECT_EQ(ev.back().kind, InputScript::Event::Kind::TouchUp);
  EXPECT_EQ(ev.back().position, Vec2(100, 0));
  // An event is handed out once. At 0.5 only the touch down is due, so the matching up has a later
  // time, and asking again for the same moment gives nothing.
  EXPECT_EQ(s->takeDue(0.5).size(), 1u);
  EXPECT_EQ(s->takeDue(0.5).size(), 0u);

  for (const char* bad :
       {"x tap 1 2", "1 tap 1", "1 tap 1 2 3", "1 jump", "1 key nosuchkey", "-1 tap 1 2", "1 drag 0 0 1 1 0"}) {
    EXPECT_FALSE(InputScript::parse(std::string("0 tap 1 1\n") + bad + "\n", &error)) << bad;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }
  EXPECT_FALSE(InputScript::load(tmp_.file("none.txt"), &error));
}

TEST_F(ApplicationTest, HeadlessRunFeedsScriptedInputAndWritesTheScreenshot) {
  // The inputs do not overlap: the drag starts at 0.2 and lasts 0.1 s, so it is over before the
  // key at 0.4.
  std::string input = tmp_.write("in.txt", "0.1 tap 360 640\n0.2 drag 100 100 200 100 0.1\n0.4 key back\n");
  std::vector<std::string> seen;
  Application::Options o;
  o.headless = true;
  o.frames = 60;
  o.screenshot = tmp_.file("shot.png");
  o.inputFile = input;
  o.dataDir = tmp_.file("data");
  int code = Application::run(o, [&] {
    auto scene = Scene::create();
    auto touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
      seen.push_back("began " + std::to_string(static_cast<int>(std::lround(t->getLocation().x))));
      // Claiming the touch is what brings its later moves and its end to this listener.
      return true;
    };
    touch->onTouchMoved = [&](Touch*, Event*) {
      // A run of moves is logged once, so the expected list does not depend on how many steps the
      // drag is cut into. The log cannot be empty here, as a began entry comes first.
      if (seen.back() != "moved") seen.push_back("moved");
    };
    touch->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) {
      if (k == KeyCode::Back) {
        seen.push_back("back");
        Director::getInstance()->end();
      }
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, scene.get());
    director().getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    director().runWithScene(scene);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 360", "ended", "began 100", "moved", "ended", "back"}));
  EXPECT_TRUE(std::filesystem::exists(o.screenshot));
  // The data folder was given without a closing slash; the writable path has one.
  EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), o.dataDir + "/");

  o.inputFile = tmp_.write("bad.txt", "1 fly\n");
  // A script that does not parse gives exit code 2, so the callback has no scene to build.
  EXPECT_EQ(Application::run(o, [] {}), 2);
}

TEST_F(ApplicationTest, ASeededRunDrawsFromTheSeedAndItsClocksStepWithTheFrames) {
  Application::Options o;
  o.headless = true;
  o.frames = 60;
  o.seed = 99;
  o.inputFile = tmp_.write("in.txt", "0.5 tap 360 640\n");
  // Values no run can produce: if the tap never arrives, the checks on the times below fail.
  int drawn = -1;
  double process = -1, monotonic = -1;
  std::int64_t wall = -1;
  const std::int64_t before = clock::wallMillis();
  ASSERT_EQ(Application::run(o,
                             [&] {
                               // Taken before anything else in the callback, so it must be the
                               // first number after seeding. A draw made by run itself before this
                               // point would break the comparison below.
                               drawn = random::uniformInt(0, 1 << 30);
                               auto scene = Scene::create();
                               auto touch = EventListenerTouchOneByOne::create();
                               touch->onTouchBegan = [&](Touch*, Event*) {
                                 // The clocks are read inside the handler because the
                                 // frame-stepped ones are in force only while the run lasts.
                                 process = clock::processTime();
                                 monotonic = clock::monotonic();
                                 wall = clock::wallMillis();
                                 return true;
                               };
                               director().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch,
                                                                                                      scene.get());
                               director().runWithScene(scene);
                             }),
            0);
  // Seeding again and drawing from the same range must repeat the number. The range is wide, so a
  // chance match is very unlikely.
  random::seed(99);
  EXPECT_EQ(drawn, random::uniformInt(0, 1 << 30));
  // The tap lands on the first frame at or after 0.5 s of game time.
  EXPECT_NEAR(process, 0.5, 1.0 / 60);
  // Both clocks count the same game time from zero.
  EXPECT_DOUBLE_EQ(monotonic, process);
  // The wall clock: the start's whole second, plus the game time.
  EXPECT_EQ(wall % 1000, std::llround(process * 1000));
  // The bound is cut to a whole second because wall may lie before the real start: started at
  // 1234567 ms, the run counts from 1234000 and the tap reads about 1234500.
  EXPECT_GE(wall, before / 1000 * 1000);
  // Leaves room for a slow start that slips into a following second.
  EXPECT_LT(wall, before + 2000);
  // The operating system's clocks are back once the run is over.
  EXPECT_GT(clock::monotonic(), 1.0);
}
