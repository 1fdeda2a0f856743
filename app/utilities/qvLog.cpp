/*
 * Holds the log file's handle and path in one static record and writes each rendered line to the
 * console and, while a file is open, to that file. open drops an earlier file before it starts a
 * new one, clear needs an opened log, and after close the console alone is left. No level is
 * checked here: writeLine writes what it is given.
 */
#include "app/utilities/qvLog.h"

#include <cstdio>
#include <system_error>

#include "app/utilities/AssertionError.h"
#include "engine/Clock.h"

namespace qv::log {
namespace {

constexpr const char* kFileName = "qvlog.txt";

struct LogFile {
  std::FILE* file = nullptr;
  std::filesystem::path path;
};

LogFile& state() {
  static LogFile s;
  return s;
}

const char* tagFor(int level) {
  switch (level) {
    case kError: return "QV_E";
    case kWarn: return "QV_W";
    case kInfo: return "QV_I";
    default: return "QV_D";
  }
}

std::string_view baseName(std::string_view source) {
  auto slash = source.find_last_of('/');
  return slash == std::string_view::npos ? source : source.substr(slash + 1);
}

void openAt(const std::filesystem::path& path, const char* mode) {
  auto& s = state();
  s.file = std::fopen(path.c_str(), mode);
  if (!s.file) {
    s.path.clear();
    throw AssertionError("qvlog - cannot open log file " + path.string());
  }
  // Stored only once fopen has succeeded, because clear takes a non-empty path to mean that there
  // is an open file to close.
  s.path = path;
}

}  // namespace

void open(const std::filesystem::path& writableDir) {
  close();
  std::error_code ec;
  // With ec a failure does not throw here; a folder that is still missing makes fopen fail in
  // openAt, which throws AssertionError.
  std::filesystem::create_directories(writableDir, ec);
  openAt(writableDir / kFileName, "w");
}

void clear() {
  auto& s = state();
  // A copy, since s.path may be emptied below while the error text still needs the path.
  std::filesystem::path path = s.path;
  if (path.empty()) throw AssertionError("qvlog - clear before the log was opened");
  std::fclose(s.file);
  // Reset before the steps that can throw, so that after a failed clear writeLine skips the file
  // instead of using a closed handle.
  s.file = nullptr;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec || std::filesystem::exists(path)) {
    s.path.clear();
    throw AssertionError("qvlog - cannot remove log file " + path.string());
  }
  openAt(path, "a");
}

void close() {
  auto& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
}

std::filesystem::path filePath() { return state().path; }

void writeLine(int level, unsigned line, std::string_view source, std::string_view renderedArgs) {
  // For example: QV_I|1.23457|  7|Foo.cpp|["OK"]
  std::string text = fmt::format("{}|{:.5f}|{:3d}|{}|{}\n", tagFor(level), engine::clock::processTime(), line,
                                 baseName(source), renderedArgs);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (auto* f = state().file) {
    // A write error after opening is ignored: the game goes on.
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
  }
}

}  // namespace qv::log
