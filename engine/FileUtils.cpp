/*
 * Turns resource names into full paths, and reads, writes and removes files. The package readers,
 * from the existence and size checks to the two content readers, resolve their name against the
 * search paths and then the root. The writing, removing and renaming methods do no lookup and use
 * the path exactly as given. The lookup depends on the root and search paths held in the one
 * shared instance, so these must be set before resources are asked for.
 */
#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

#ifndef PALACE_RES_DIR
#define PALACE_RES_DIR "res"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// An empty path stays empty, so an unset value never turns into "/", the root of the file system.
std::string withSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

bool isAbsolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

// Compares whole path components: "a/../b.png" is refused, while "a..b.png" passes.
bool escapes(const std::string& name) {
  fs::path p(name);
  for (const auto& part : p) {
    if (part == "..") return true;
  }
  return false;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isRegular(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils* instance = new FileUtils();
  return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
  const char* env = std::getenv("PALACE_RES_DIR");
  // A variable that is set but empty counts as unset.
  root_ = withSlash(env && *env ? env : PALACE_RES_DIR);
  searchPaths_.clear();
  writable_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string p = withSlash(path);
  for (const auto& s : searchPaths_) {
    // A path already listed keeps its place, even when front is true. The slash is added before
    // comparing, so "hd" and "hd/" are the same entry.
    if (s == p) return;
  }
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), p);
  } else {
    searchPaths_.push_back(p);
  }
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) { root_ = withSlash(root); }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty()) return {};
  // An absolute name may also be a folder here, whereas the relative lookup below accepts regular
  // files only.
  if (isAbsolute(filename)) return isRegular(filename) || isDirectoryExist(filename) ? filename : "";
  if (escapes(filename)) return {};
  for (const auto& sp : searchPaths_) {
    // With root "res/", search path "hd/" and name "a.png" this tries "res/hd/a.png"; with search
    // path "/data/" it tries "/data/a.png".
    std::string candidate = (isAbsolute(sp) ? sp : root_ + sp) + filename;
    if (isRegular(candidate)) return candidate;
  }
  std::string candidate = root_ + filename;
  if (isRegular(candidate)) return candidate;
  return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
  std::string full = fullPathForFilename(filename);
  // The second check is needed because an absolute folder also resolves to a non-empty path.
  return !full.empty() && isRegular(full);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  if (isAbsolute(path)) return fs::is_directory(path, ec);
  if (escapes(path)) return false;
  for (const auto& sp : searchPaths_) {
    if (fs::is_directory((isAbsolute(sp) ? sp : root_ + sp) + path, ec)) return true;
  }
  return fs::is_directory(root_ + path, ec);
}

std::int64_t FileUtils::getFileSize(const std::string& filename) const {
  std::string full = fullPathForFilename(filename);
  if (full.empty()) return -1;
  std::error_code ec;
  auto size = fs::file_size(full, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

// Worked out anew on each call unless a path was set. The folder is not created here, and the
// temporary folder is the last resort.
std::string FileUtils::getWritablePath() const {
  if (!writable_.empty()) return writable_;
  if (const char* env = std::getenv("PALACE_DATA_DIR"); env && *env) return withSlash(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(std::string(xdg) + "/palace");
  if (const char* home = std::getenv("HOME"); home && *home)
    return withSlash(std::string(home) + "/.local/share/palace");
  return withSlash(fs::temp_directory_path().string() + "/palace");
}

void FileUtils::setWritablePath(const std::string& path) { writable_ = withSlash(path); }

// An empty file gives an empty vector, which differs from no value.
std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& filename) const {
  std::string full = fullPathForFilename(filename);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
  std::string full = fullPathForFilename(filename);
  if (full.empty()) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
  std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
  if (!out) {
    log::warn("cannot write " + fullPath);
    return false;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffered bytes, so a failure such as a full disk shows in the stream state
  // only after this.
  out.close();
  return static_cast<bool>(out);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const {
  return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already existed, so the result comes from
  // looking at the folder itself.
  return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
  std::error_code ec;
  // Folders are refused, since fs::remove would delete an empty one. The symlink test lets a link
  // with no target be removed too.
  if (!fs::is_regular_file(fullPath, ec) && !fs::is_symlink(fullPath, ec)) return false;
  return fs::remove(fullPath, ec) && !ec;
}

bool FileUtils::removeDirectory(const std::string& path) const {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return false;
  fs::remove_all(path, ec);
  return !ec;
}

// Replaces an existing target file, and fails across file systems.
bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

}  // namespace engine
