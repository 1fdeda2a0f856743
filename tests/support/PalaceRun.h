#pragma once
// The real program, run headless from a test: where it is, one run with an
// input script and the dumped node tree of its last frame, and lookups in
// that tree.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace palacerun {

// PALACE_BIN, else the "palace" next to (or above) the test program; empty
// when there is none.
std::string palaceBinary();

// One process: args[0] is the program, its output goes to /dev/null, its
// environment is `env` (null: this process's own). Whether it exited with 0,
// its wall time and its peak resident set.
struct Spawned {
  bool ok = false;
  double seconds = 0;
  double residentMb = 0;
};
Spawned spawnQuiet(std::vector<std::string> args, const std::vector<std::string>* env = nullptr);
// The program run headless through the shell with the given arguments, its
// output into logFile; the shell's exit status.
int runPalaceCommand(const std::string& args, const std::string& logFile);
// One run; the dumped tree of its last frame, or nothing. Extra arguments
// follow the standard ones. The run is seeded (1 unless the extras name a
// seed), so its frames wait for the pictures they load.
std::optional<nlohmann::json> runPalace(const std::string& dataDir, int frames, const std::string& input = "",
                                        const std::vector<std::string>& extra = {});
// Every node of the tree for which the test holds, in tree order.
std::vector<nlohmann::json> find(const nlohmann::json& tree, const std::function<bool(const nlohmann::json&)>& test);
std::vector<nlohmann::json> named(const nlohmann::json& tree, const std::string& name);
// The first node of the tree for which the test holds, in tree order, as a
// pointer into the tree itself; null when there is none.
const nlohmann::json* first(const nlohmann::json& tree, const std::function<bool(const nlohmann::json&)>& test);
// The first node of that kind (class name).
const nlohmann::json* firstOfKind(const nlohmann::json& tree, const std::string& kind);

// Opens the database of a folder the program has already made, resumes its
// player through the local handler and runs fn(ok) with it (fn sets ok to
// false on a failed request); closes everything again. True when the player
// was there and every request went through.
bool withPlayer(const std::string& dataDir, const std::function<void(bool& ok)>& fn);

}  // namespace palacerun
