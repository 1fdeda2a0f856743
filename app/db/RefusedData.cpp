/*
 * Writes a refused text to its own file and logs the outcome. Only a complete write and a good
 * close give back the path.
 */
#include "app/db/RefusedData.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "app/utilities/qvLog.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace RefusedData {

namespace {
std::set<std::size_t>& keptThisRun() {
  static std::set<std::size_t> kept;
  return kept;
}

// Path separators and dots become underscores, so the name stays inside the folder: "a/b.c" gives
// "a_b_c".
std::string safeName(const std::string& what) {
  std::string out;
  for (char c : what) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
  return out.empty() ? std::string("data") : out.substr(0, 64);
}
}  // namespace

std::string folder() { return engine::FileUtils::getInstance()->getWritablePath() + "wdata/refused"; }

std::optional<std::string> keepAside(const std::string& what, const std::string& text, const std::string& why) {
  const std::size_t key = std::hash<std::string>{}(what + '\n' + text);
  // The key goes in before the write, so a repeat gives nothing and logs nothing, even when the
  // first write failed.
  if (!keptThisRun().insert(key).second) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(folder(), ec);
  // The set grows with each new text, so its size keeps names apart within one millisecond.
  const std::string path = folder() + "/" + safeName(what) + "-" + std::to_string(engine::clock::wallMillis()) + "-" +
                           std::to_string(keptThisRun().size()) + ".txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool written = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
  if (f != nullptr && std::fclose(f) != 0) ec = std::make_error_code(std::errc::io_error);
  if (!written || ec) {
    qv::log::error("stored data refused and could not be kept aside: " + why, what, path);
    return std::nullopt;
  }
  qv::log::error("stored data refused, kept aside: " + why, what, path);
  return path;
}

}  // namespace RefusedData
