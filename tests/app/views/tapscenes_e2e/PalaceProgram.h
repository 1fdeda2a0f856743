#pragma once
// The real program beside the test program in the build folder, run
// headless with the given options, its output into a log file.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace palacetest {

inline std::string palace() { return (std::filesystem::canonical("/proc/self/exe").parent_path() / "palace").string(); }

// The program's exit status.
inline int runPalace(const std::string& args, const std::string& logFile) {
  const std::string cmd = "'" + palace() + "' --headless " + args + " >'" + logFile + "' 2>&1";
  return std::system(cmd.c_str());
}

}  // namespace palacetest
