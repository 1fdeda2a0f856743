/*
 * Finds the palace program, runs it as a child process and reads the node tree it dumps; find,
 * named and first then search that tree. withPlayer works in this process instead, opening the
 * same kind of data folder with a logged-in player.
 */
#include "support/PalaceRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// PALACE_BIN decides alone when set: a path that does not exist gives an empty string, without
// trying the search below.
std::string palaceBinary() {
  if (const char* env = std::getenv("PALACE_BIN"); env && *env) return fs::exists(env) ? env : "";
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  // Climbs from the test's own folder: for /a/build/tests/t it tries /a/build/tests, /a/build and
  // /a, and stops before the root.
  for (fs::path at = self.parent_path(); !at.empty() && at != at.root_path(); at = at.parent_path())
    if (fs::exists(at / "palace")) return (at / "palace").string();
  return "";
}

// args is taken by value because argv points into its strings, which must stay put until the
// spawn. A given env replaces the whole environment; null passes on this process's own.
Spawned spawnQuiet(std::vector<std::string> args, const std::vector<std::string>* env) {
  Spawned run;
  if (args.empty()) return run;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envCopy = env ? *env : std::vector<std::string>();
  std::vector<char*> envp;
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] must be a path to the program.
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return run;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would mix in earlier children.
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.0.
  run.residentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // A child ended by a signal counts as failed, just like a non-zero exit code.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// args goes in unquoted so that the shell splits it into words. The result is the wait status from
// system, not the exit code: an exit with 1 comes back as 256.
int runPalaceCommand(const std::string& args, const std::string& logFile) {
  // Appended piece by piece: g++ 12 sees a false overlap in a chain of +.
  std::string cmd = "'";
  cmd.append(palaceBinary()).append("' --headless ").append(args).append(" >'").append(logFile).append("' 2>&1");
  return std::system(cmd.c_str());
}

std::optional<json> runPalace(const std::string& dataDir, int frames, const std::string& input,
                              const std::vector<std::string>& extra) {
  const std::string bin = palaceBinary();
  const std::string dump = dataDir + "/tree.json";
  // An old dump must go first, or a run that writes none would hand back the previous run's tree.
  fs::remove(dump);
  std::vector<std::string> args = {bin,          "--headless", "--frames",    std::to_string(frames),
                                   "--data-dir", dataDir,      "--dump-tree", dump};
  if (!input.empty()) {
    std::ofstream(dataDir + "/input.txt") << input;
    args.push_back("--input");
    args.push_back(dataDir + "/input.txt");
  }
  // A seeded run waits for every picture it asks for, so a test plays the
  // same frames on a busy machine as on a quiet one; a test's own seed
  // comes later and wins.
  if (std::find(extra.begin(), extra.end(), "--seed") == extra.end()) {
    args.push_back("--seed");
    args.push_back("1");
  }
  args.insert(args.end(), extra.begin(), extra.end());
  if (!spawnQuiet(std::move(args)).ok) return std::nullopt;
  std::ifstream in(dump);
  if (!in) return std::nullopt;
  // With exceptions off, broken JSON gives a discarded value inside the optional, so callers check
  // is_discarded as well.
  return json::parse(in, nullptr, false);
}

// Collects copies, each parent ahead of its children. Each node must be an object, since value
// throws on anything else.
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
// Depth first, parent before children. The pointer leads into the given tree, so the tree must
// outlive it and not be a temporary. Unlike find, it takes a null or discarded tree and answers
// null.
const json* first(const json& tree, const std::function<bool(const json&)>& test) {
  if (!tree.is_object()) return nullptr;
  if (test(tree)) return &tree;
  if (auto it = tree.find("children"); it != tree.end())
    for (const auto& child : *it)
      if (const json* found = first(child, test)) return found;
  return nullptr;
}
const json* firstOfKind(const json& tree, const std::string& kind) {
  return first(tree, [&](const json& n) { return n.value("kind", "") == kind; });
}

// Sets up storage before the handler and login, then runs fn, which can turn the result false
// through its reference. fn is skipped when the login fails.
bool withPlayer(const std::string& dataDir, const std::function<void(bool& ok)>& fn) {
  engine::FileUtils::getInstance()->setWritablePath(dataDir + "/");
  if (!dbManager::init()) return false;
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  bool ok = true;
  // The flag is read straight after register_or_login, so a failure counts only if it is answered
  // before that call returns.
  auto fail = [&ok](const Request::Response&) { ok = false; };
  Request::register_or_login({}, fail);
  if (ok && fn) fn(ok);
  // The handler and player are let go before the connections close, and the switch layers are
  // unset last.
  Request::setHandler(nullptr);
  CurUser.reset();
  persistent::closeAllConnections();
  GlobalSwitch::setPermKV(nullptr);
  GlobalSwitch::setMemKV(nullptr);
  return ok;
}

}  // namespace palacerun
