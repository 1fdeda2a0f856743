#include "support/PalaceRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "engine/FileUtils.h"

extern char** environ;

namespace palacerun {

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

std::optional<json> runPalace(const std::string& dataDir, int frames, const std::string& input,
                              const std::vector<std::string>& extra) {
  const std::string bin = palaceBinary();
  const std::string dump = dataDir + "/tree.json";
  fs::remove(dump);
  std::vector<std::string> args = {bin,          "--headless", "--frames",    std::to_string(frames),
                                   "--data-dir", dataDir,      "--dump-tree", dump};
  if (!input.empty()) {
    std::ofstream(dataDir + "/input.txt") << input;
    args.push_back("--input");
    args.push_back(dataDir + "/input.txt");
  }
  args.insert(args.end(), extra.begin(), extra.end());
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

bool withPlayer(const std::string& dataDir, const std::function<void(bool& ok)>& fn) {
  engine::FileUtils::getInstance()->setWritablePath(dataDir + "/");
  if (!dbManager::init()) return false;
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  bool ok = true;
  auto fail = [&ok](const Request::Response&) { ok = false; };
  Request::register_or_login({}, fail);
  if (ok && fn) fn(ok);
  Request::setHandler(nullptr);
  CurUser.reset();
  persistent::closeAllConnections();
  GlobalSwitch::setPermKV(nullptr);
  GlobalSwitch::setMemKV(nullptr);
  return ok;
}

}  // namespace palacerun
