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
// One run; the dumped tree of its last frame, or nothing. Extra arguments
// follow the standard ones.
std::optional<nlohmann::json> runPalace(const std::string& dataDir, int frames, const std::string& input = "",
                                        const std::vector<std::string>& extra = {});
// Every node of the tree for which the test holds, in tree order.
std::vector<nlohmann::json> find(const nlohmann::json& tree, const std::function<bool(const nlohmann::json&)>& test);
std::vector<nlohmann::json> named(const nlohmann::json& tree, const std::string& name);

}  // namespace palacerun
