// The real program, headless, driven through its input script: a fresh data
// folder opens on the light map with the locked plates and the newcomer's
// pulse; on a folder where mode 0 is open, the map scrolls, the mode-0
// building opens the pre-game dialog, its start runs the swipe game, and the
// level menu's way back returns to the map. The program is taken from PALACE_BIN, else from next to this test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/GlobalSwitch.h"
#include "app/model/User.h"
#include "app/net/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string palaceBinary() {
  if (const char* env = std::getenv("PALACE_BIN"); env && *env) return fs::exists(env) ? env : "";
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  for (fs::path at = self.parent_path(); !at.empty() && at != at.root_path(); at = at.parent_path())
    if (fs::exists(at / "palace")) return (at / "palace").string();
  return "";
}

// One run; the dumped tree of its last frame, or nothing.
std::optional<json> runPalace(const std::string& dataDir, int frames, const std::string& input = "") {
  const std::string bin = palaceBinary();
  const std::string dump = dataDir + "/tree.json";
  fs::remove(dump);
  std::vector<std::string> args = {bin, "--headless", "--frames", std::to_string(frames), "--data-dir", dataDir,
                                   "--dump-tree", dump};
  if (!input.empty()) {
    std::ofstream(dataDir + "/input.txt") << input;
    args.push_back("--input");
    args.push_back(dataDir + "/input.txt");
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::ifstream in(dump);
  if (!in) return std::nullopt;
  return json::parse(in, nullptr, false);
}

// Every node of the tree for which the test holds, in tree order.
std::vector<json> find(const json& tree, const std::function<bool(const json&)>& test) {
  std::vector<json> out;
  std::function<void(const json&)> walk = [&](const json& n) {
    if (test(n)) out.push_back(n);
    for (const auto& c : n.value("children", json::array())) walk(c);
  };
  walk(tree);
  return out;
}
std::vector<json> named(const json& tree, const std::string& name) {
  return find(tree, [&](const json& n) { return n.value("name", "") == name; });
}

// Opens mode 0 for the player of a folder the program has already made.
bool openModeZero(const std::string& dir) {
  engine::FileUtils::getInstance()->setWritablePath(dir + "/");
  if (!dbManager::init()) return false;
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  bool ok = true;
  auto fail = [&ok](const Request::Response&) { ok = false; };
  Request::register_or_login({}, fail);
  Request::unlockGamemode(0, true, {}, fail);
  Request::setHandler(nullptr);
  CurUser.reset();
  persistent::closeAllConnections();
  GlobalSwitch::setPermKV(nullptr);
  GlobalSwitch::setMemKV(nullptr);
  return ok;
}

class MainScreenEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (palaceBinary().empty()) GTEST_SKIP() << "no palace program next to the test";
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  testsupport::TempDir dir_;
};

TEST_F(MainScreenEndToEnd, AFreshFolderOpensOnTheLightMapWithLockedPlatesAndTheNewcomersPulse) {
  // Half a second in, the newcomer's building is at its largest.
  const auto tree = runPalace(dir_.path(), 30);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 11u);
  ASSERT_EQ(named(*tree, "borderXinxiu").size(), 1u);
  EXPECT_TRUE(named(*tree, "borderDavuduzi").empty());
  const auto xinxiu = named(*tree, "btnXinxiu");
  ASSERT_EQ(xinxiu.size(), 1u);
  EXPECT_NEAR(xinxiu[0]["width"].get<double>(), 290 * 1.05, 0.5);
  // The map stands below the top area, at its top end.
  const auto sv = named(*tree, "sv");
  ASSERT_EQ(sv.size(), 1u);
  EXPECT_DOUBLE_EQ(sv[0]["height"].get<double>(), 930);
}

TEST_F(MainScreenEndToEnd, WithModeZeroOpenAScrollAndATapLeadThroughThePreGameDialogIntoTheGameAndBack) {
  ASSERT_TRUE(runPalace(dir_.path(), 1).has_value());
  ASSERT_TRUE(openModeZero(dir_.path()));

  // Scroll the map up by 300 points and hold still before letting go (no
  // fling), then tap Davuduzi's building.
  // At the top end the building's centre stands at (217.49 - 134 + 139 - 40,
  // 3193.78 - 134 + 229.74 - 2920) = (182.5, 369.5); after the scroll at
  // (182.5, 669.5).
  const std::string scroll =
      "0.5 down 360 300\n0.6 move 360 400\n0.7 move 360 500\n0.8 move 360 600\n0.9 move 360 600\n1.0 up 360 600\n";
  const std::string tapBuilding = "2.5 tap 182 669\n";
  auto tree = runPalace(dir_.path(), 120, scroll);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 10u);
  const auto building = named(*tree, "btnDavuduzi");
  ASSERT_EQ(building.size(), 1u);
  EXPECT_NEAR(building[0]["y"].get<double>(), 669.5, 1.0) << "scrolled by 300";

  tree = runPalace(dir_.path(), 240, scroll + tapBuilding);
  ASSERT_TRUE(tree.has_value());
  const auto start = find(*tree, [](const json& n) { return n.value("text", "") == "开始游戏"; });
  ASSERT_FALSE(start.empty()) << "the pre-game dialog is open";
  const double x = start[0]["x"].get<double>();
  const double y = start[0]["y"].get<double>();

  const std::string tapStart = "4.5 tap " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\n";
  tree = runPalace(dir_.path(), 480, scroll + tapBuilding + tapStart);
  ASSERT_TRUE(tree.has_value());
  ASSERT_EQ((*tree)["name"], "sGame");
  EXPECT_FALSE(named(*tree, "uigrid").empty()) << "the board is up";

  // Back to the palace: the settings button opens the level menu, whose back
  // button is found where the open menu puts it.
  const std::string openMenu = "9.0 tap 96 77\n";
  tree = runPalace(dir_.path(), 600, scroll + tapBuilding + tapStart + openMenu);
  ASSERT_TRUE(tree.has_value());
  const auto confirm = named(*tree, "btnBack");
  ASSERT_FALSE(confirm.empty()) << "the level menu is open";
  const std::string back = openMenu + "10.0 tap " + std::to_string(static_cast<int>(confirm[0]["x"].get<double>())) + " " +
                           std::to_string(static_cast<int>(confirm[0]["y"].get<double>())) + "\n";
  tree = runPalace(dir_.path(), 900, scroll + tapBuilding + tapStart + back);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "borderDavuduzi").size(), 1u);
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 10u);
}

}  // namespace
