#pragma once
// The game program the whole-process benchmarks run: PALACE_BIN when set
// (empty when it names no file), else `palace` next to the benchmark, else
// empty.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchsupport {

inline std::string palaceBinary() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("PALACE_BIN"); env && *env) return fs::exists(env) ? env : "";
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path next = self.parent_path() / "palace";
  return fs::exists(next) ? next.string() : "";
}

}  // namespace benchsupport
