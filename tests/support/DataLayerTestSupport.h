#pragma once

// Test helpers of the data layer: a fresh temporary folder per test and small
// file helpers.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace datatest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "palace-data-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) std::abort();
    path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace datatest

#include <sstream>

#include "app/config.h"
#include "app/utilities/qvLog.h"

namespace datatest {

// Sends the log, at every level, to a file of its own for the test to read.
class LogCapture {
 public:
  LogCapture() : level_(config::QVLOG_LEVEL) {
    config::QVLOG_LEVEL = 4;
    qv::log::open(dir_.path());
  }
  ~LogCapture() {
    qv::log::close();
    config::QVLOG_LEVEL = level_;
  }
  std::string text() const {
    std::ifstream in(dir_.path() / "qvlog.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  int level_;
  TempDir dir_;
};

}  // namespace datatest
