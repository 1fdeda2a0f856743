// The real program in a real window: an X server of its own (Xvfb, which
// scripts/setup installs) on a free display number, the program run there
// without --headless. The window's screenshot is the headless frame scaled
// down, whole, with black bars beside it in a wide window; a scripted click
// lands on the design point under it and one on a bar reaches nothing. The
// desktop's keys, run headless through the same input path: Escape is the
// back key on the map, in a game and over a dialog; an arrow key makes the
// same move as a swipe, and ending the game right after keeps it; and
// without a display the program says so and stops.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/model/game/GameConf.h"
#include "app/net/Request.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using palacerun::find;
using palacerun::named;

// The environment of this process less the video driver the test programs
// set, plus the given variables.
std::vector<std::string> environment(const std::map<std::string, std::string>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (key == "SDL_VIDEODRIVER" || key == "DISPLAY" || key == "WAYLAND_DISPLAY" || set.count(key)) continue;
    env.push_back(entry);
  }
  for (const auto& [k, v] : set) env.push_back(k + "=" + v);
  return env;
}

struct ProgramRun {
  int status = -1;      // exit status, -1 when it did not exit
  std::string stderr_;  // what it wrote there
};

ProgramRun spawnAndWait(std::vector<std::string> args, const std::vector<std::string>& envStrings,
                        const std::string& errFile) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = envStrings;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProgramRun run;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.stderr_ = text.str();
  return run;
}

// An X server of the test's own: Xvfb picks a free display and names it on a
// pipe once it accepts clients, so nothing waits by the clock.
class XServer {
 public:
  static std::unique_ptr<XServer> start() {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      return nullptr;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {  // it ended without a display
      waitpid(pid, nullptr, 0);
      return nullptr;
    }
    return std::unique_ptr<XServer>(new XServer(pid, ":" + number));
  }
  ~XServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  XServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_;
  std::string display_;
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadPng(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return Surface(argb, SDL_FreeSurface);
}

std::uint32_t pixel(const SDL_Surface& s, int x, int y) {
  return static_cast<const std::uint32_t*>(s.pixels)[y * (s.pitch / 4) + x];
}

int channelDiff(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return worst;
}

// How a rectangle of the window's shot compares with the headless frame
// scaled to its size: the mean of the largest channel difference, and the
// share of pixels that differ by more than a quarter of the range.
struct Likeness {
  double mean = 1e9;
  double outliers = 1;
};
Likeness compare(const SDL_Surface& headless, const SDL_Surface& shot, SDL_Rect area) {
  Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  if (!scaled || SDL_SoftStretchLinear(const_cast<SDL_Surface*>(&headless), nullptr, scaled.get(), nullptr) != 0)
    return {};
  double sum = 0;
  long far = 0;
  for (int y = 0; y < area.h; ++y)
    for (int x = 0; x < area.w; ++x) {
      const int d = channelDiff(pixel(*scaled, x, y), pixel(shot, area.x + x, area.y + y));
      sum += d;
      if (d > 64) ++far;
    }
  const double n = static_cast<double>(area.w) * area.h;
  return {sum / n, far / n};
}

// The open menus of a dumped tree.
std::size_t menus(const json& tree) {
  return find(tree, [](const json& n) { return n.value("kind", "") == "uiMenu"; }).size();
}

// The map alone: the guides that would stand over it have their own tests.
bool quietMap(const std::string& dir) {
  return palacerun::withPlayer(dir, [](bool&) {
    for (const char* key : {"xinxiu", "davuduzi"}) GlobalSwitch::set(std::string("MainGuide_") + key, true);
  });
}

class WindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = palacerun::palaceBinary();
    if (bin_.empty()) GTEST_SKIP() << "no palace program next to the test";
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  // Starts the X server, or skips the test when none can be started.
  bool startX() {
    x_ = XServer::start();
    return x_ != nullptr;
  }
  // One run in a window of that size on the test's X server.
  ProgramRun windowed(const std::string& data, const std::string& size, int frames,
                      const std::vector<std::string>& extra) {
    std::vector<std::string> args = {bin_, "--window", size, "--frames", std::to_string(frames), "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    return spawnAndWait(args, environment({{"DISPLAY", x_->display()}, {"SDL_AUDIODRIVER", "dummy"}}),
                        dir_.file("stderr.txt"));
  }
  std::string bin_;
  std::unique_ptr<XServer> x_;
  testsupport::TempDir dir_;
};

#define START_X_OR_SKIP() \
  if (!startX()) GTEST_SKIP() << "no X server could be started (Xvfb, installed by scripts/setup, is needed)"

TEST_F(WindowEndToEnd, TheWindowShowsTheWholeHeadlessFrameScaledAndLetterboxed) {
  START_X_OR_SKIP();
  const std::string data = dir_.file("data");
  ASSERT_TRUE(palacerun::runPalace(data, 1).has_value());
  ASSERT_TRUE(quietMap(data));
  const std::string headlessShot = dir_.file("headless.png");
  ASSERT_TRUE(palacerun::runPalace(data, 120, "", {"--screenshot", headlessShot}).has_value());
  const Surface headless = loadPng(headlessShot);
  ASSERT_TRUE(headless);
  ASSERT_EQ(headless->w, 720);
  ASSERT_EQ(headless->h, 1280);

  struct Case {
    std::string size;
    SDL_Rect frame;  // where the design screen stands in the shot
  };
  for (const Case& c : {Case{"450x800", {0, 0, 450, 800}}, Case{"1280x800", {415, 0, 450, 800}},
                        Case{"450x1000", {0, 100, 450, 800}}}) {
    SCOPED_TRACE(c.size);
    const std::string shotFile = dir_.file("window.png");
    const ProgramRun run = windowed(data, c.size, 120, {"--screenshot", shotFile});
    ASSERT_EQ(run.status, 0) << run.stderr_;
    const Surface shot = loadPng(shotFile);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, std::stoi(c.size));
    ASSERT_EQ(shot->h, std::stoi(c.size.substr(c.size.find('x') + 1)));
    const Likeness like = compare(*headless, *shot, c.frame);
    EXPECT_LT(like.mean, 6.0);
    EXPECT_LT(like.outliers, 0.02);
    // Every pixel off the frame is the black of the bars.
    long barPixels = 0, black = 0;
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) {
        if (x >= c.frame.x && x < c.frame.x + c.frame.w && y >= c.frame.y && y < c.frame.y + c.frame.h) continue;
        ++barPixels;
        if ((pixel(*shot, x, y) & 0xffffff) == 0) ++black;
      }
    EXPECT_EQ(black, barPixels);
  }
}

TEST_F(WindowEndToEnd, AClickOnAButtonsScaledPositionReachesItAndOneOnABarReachesNothing) {
  START_X_OR_SKIP();
  const std::string data = dir_.file("data");
  auto tree = palacerun::runPalace(data, 1);
  ASSERT_TRUE(tree.has_value());
  ASSERT_TRUE(quietMap(data));
  tree = palacerun::runPalace(data, 30);
  ASSERT_TRUE(tree.has_value());
  const auto menu = named(*tree, "btnMenu");
  ASSERT_EQ(menu.size(), 1u);
  const int x = static_cast<int>(menu[0]["x"].get<double>()), y = static_cast<int>(menu[0]["y"].get<double>());

  // In a wide window the design point (x, y) is shown at (415 + 0.625 x,
  // 800 - 0.625 y); a design point right of the screen lies on the right bar.
  struct Case {
    std::string what;
    std::string script;
    bool opens;
  };
  for (const Case& c : {Case{"on the lantern", "0.5 tap " + std::to_string(x) + " " + std::to_string(y) + "\n", true},
                        Case{"on the bar beside it", "0.5 tap 760 " + std::to_string(y) + "\n", false},
                        Case{"on the left bar", "0.5 tap -40 " + std::to_string(y) + "\n", false}}) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir_.file("click.txt")) << c.script;
    const std::string dump = dir_.file("click.json");
    const ProgramRun run = windowed(data, "1280x800", 120, {"--input", dir_.file("click.txt"), "--dump-tree", dump});
    ASSERT_EQ(run.status, 0) << run.stderr_;
    std::ifstream in(dump);
    const json after = json::parse(in, nullptr, false);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(menus(after), c.opens ? 1u : 0u);
  }
}

TEST_F(WindowEndToEnd, WithoutADisplayTheProgramSaysSoInOneLineAndStops) {
  const std::string data = dir_.file("data");
  for (const auto& env : {environment({{"SDL_VIDEODRIVER", "dummy"}}), environment({{"SDL_VIDEODRIVER", "offscreen"}}),
                          environment({})}) {
    const ProgramRun run = spawnAndWait({bin_, "--frames", "5", "--data-dir", data}, env, dir_.file("stderr.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.stderr_.begin(), run.stderr_.end(), '\n'), 1) << run.stderr_;
    EXPECT_NE(run.stderr_.find("no display"), std::string::npos) << run.stderr_;
    EXPECT_NE(run.stderr_.find("--headless"), std::string::npos) << run.stderr_;
  }
}

// --- the desktop's keys, headless ------------------------------------------------

const char* const kExitHint = "再按一次退出程序";

bool showsHint(const json& tree) {
  return !find(tree, [](const json& n) { return n.value("text", "") == kExitHint; }).empty();
}

TEST_F(WindowEndToEnd, EscapeIsTheBackKeyOnTheMapInAGameAndOverADialog) {
  const std::string data = dir_.file("data");
  ASSERT_TRUE(palacerun::runPalace(data, 1).has_value());
  ASSERT_TRUE(quietMap(data));
  ASSERT_TRUE(palacerun::withPlayer(
      data, [](bool& ok) { Request::unlockGamemode(0, true, {}, [&ok](const Request::Response&) { ok = false; }); }));
  auto tree = palacerun::runPalace(data, 30);
  ASSERT_TRUE(tree.has_value());
  const auto menu = named(*tree, "btnMenu");
  ASSERT_EQ(menu.size(), 1u);
  const std::string tapMenu = "0.5 tap " + std::to_string(static_cast<int>(menu[0]["x"].get<double>())) + " " +
                              std::to_string(static_cast<int>(menu[0]["y"].get<double>())) + "\n";

  struct Case {
    std::string where;
    std::string before;  // what leads there
    std::vector<std::string> extra;
    std::string scene;  // the scene it stands on
  };
  const std::vector<std::string> game = {"--scene", "sGame", "--options", R"({"conf": 0})"};
  for (const Case& c : {Case{"the map", "", {}, "sMainEasy2"}, Case{"a dialog", tapMenu, {}, "sMainEasy2"},
                        Case{"a game", "", game, "sGame"}}) {
    SCOPED_TRACE(c.where);
    // One press: the hint, and the game goes on.
    tree = palacerun::runPalace(data, static_cast<int>(5.5 * 60), c.before + "5.0 key escape\n", c.extra);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ((*tree)["name"], c.scene);
    EXPECT_TRUE(showsHint(*tree));
    if (c.where == "a dialog") {
      EXPECT_EQ(menus(*tree), 1u);
    }
    // A second at once: the game ends there, the hint still up (seven
    // seconds on, it would long be gone). How far apart two presses may be
    // is the scene's own test, on a clock of its own.
    tree = palacerun::runPalace(data, 12 * 60, c.before + "5.0 key escape\n5.3 key escape\n", c.extra);
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(showsHint(*tree)) << "ended at the second press";
  }
}

// The tiles of a stored game, cell -> tile type.
std::map<std::pair<int, int>, std::string> tiles(const std::string& saved) {
  std::map<std::pair<int, int>, std::string> out;
  const json game = json::parse(saved, nullptr, false);
  if (!game.is_object()) return out;
  for (const auto& t : game.value("layout", json::array()))
    out[{t.value("x", 0), t.value("y", 0)}] = t.value("value", std::string());
  return out;
}

TEST_F(WindowEndToEnd, AnArrowKeyMakesTheSameMoveAsASwipeAndTheEndKeepsIt) {
  // Mode 0, rows top first: 2 2 . . / . 3 . 3 / empty / empty. Left merges
  // both pairs into the first column; one new tile comes somewhere.
  auto* conf = GameConf::lookup(0);
  ASSERT_NE(conf, nullptr);
  json layout = json::array();
  for (const auto& [r, c, k] : std::vector<std::tuple<int, int, int>>{{1, 1, 2}, {1, 2, 2}, {2, 2, 3}, {2, 4, 3}})
    layout.push_back({{"x", r}, {"y", c}, {"value", conf->tileType(k)}});
  const std::string stored = json{{"bestscore", 0}, {"curscore", 0}, {"layout", layout}}.dump();

  // Escape twice right after the move ends the game there: the step is kept.
  const std::map<std::string, std::string> scripts = {
      {"swipe", "5.0 drag 520 450 270 450 0.03\n6.0 key escape\n6.2 key escape\n"},
      {"arrow", "5.0 key left\n6.0 key escape\n6.2 key escape\n"}};
  std::map<std::string, std::map<std::pair<int, int>, std::string>> boards;
  for (const auto& [how, script] : scripts) {
    SCOPED_TRACE(how);
    const std::string data = dir_.file(how);
    const std::string db = data + "/wdata/local.db";
    ASSERT_TRUE(palacerun::runPalace(data, 1).has_value());
    palacerun::query(db, "UPDATE PGuanka SET unlocked = 1 WHERE gamemode = 0");
    // Mode 0's character cards are held, so no card pops up over the board.
    palacerun::query(
        db,
        "INSERT INTO PItem (itemid, num, puser_id) SELECT 102000000 + i, 1, (SELECT id FROM PUser LIMIT 1) FROM "
        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 11) SELECT i FROM n)");
    palacerun::query(db, "UPDATE PGuanka SET savedNm = ? WHERE gamemode = 0", {stored});
    ASSERT_TRUE(
        palacerun::runPalace(data, 20 * 60, script, {"--scene", "sGame", "--options", R"({"conf": 0})"}).has_value());
    const auto saved = palacerun::query(db, "SELECT savedNm FROM PGuanka WHERE gamemode = 0");
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].size(), 1u);
    boards[how] = tiles(saved[0][0]);
  }
  const auto& swipe = boards["swipe"];
  const auto& arrow = boards["arrow"];
  // Both merged the two pairs into the first column; they differ at most in
  // where the new tile came.
  for (const auto* board : {&swipe, &arrow}) {
    ASSERT_EQ(board->size(), 3u) << "two merged tiles and the new one";
    EXPECT_EQ(board->at({1, 1}), conf->tileType(3));
    EXPECT_EQ(board->at({2, 1}), conf->tileType(4));
  }
}

}  // namespace
