#pragma once
// The game's log written into a test's temporary folder at debug level, read
// back line by line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/utilities/qvLog.h"

namespace testsupport {

class GameLog {
 public:
  explicit GameLog(const std::string& folder) : dir_(folder) {
    qv::log::open(dir_);
    config::QVLOG_LEVEL = 4;
  }
  ~GameLog() {
    qv::log::close();
    config::QVLOG_LEVEL = 0;
  }
  GameLog(const GameLog&) = delete;
  GameLog& operator=(const GameLog&) = delete;

  std::vector<std::string> lines() const {
    std::ifstream in(dir_ / "qvlog.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Lines that contain the part.
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines())
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  bool mentions(const std::string& part) const { return count(part) > 0; }
  // Empties the file (keeps it open).
  void clear() { qv::log::clear(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
