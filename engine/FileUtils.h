#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Files of the app package and of the writable folder.
//
// The package root is the game's res/ folder: the build's PALACE_RES_DIR, or
// the environment variable PALACE_RES_DIR when set. A relative name is looked
// up under each search path in order (a relative search path lies under the
// package root, an absolute one stands as it is), then under the package root
// itself; an absolute name is taken as it is. Names with ".." components are
// refused, so a name can never leave the package.
//
// The writable folder is, in order of precedence: what setWritablePath set
// (the --data-dir option, tests), the environment variable PALACE_DATA_DIR,
// $XDG_DATA_HOME/palace, ~/.local/share/palace. Its path ends with "/".
class FileUtils {
 public:
  static FileUtils* getInstance();

  // Search paths, in lookup order. Paths are stored with a trailing "/".
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  void setDefaultResourceRootPath(const std::string& root);
  const std::string& getDefaultResourceRootPath() const { return root_; }

  // Full path of the first match, or an empty text when nothing matches
  // (also for an empty name).
  std::string fullPathForFilename(const std::string& filename) const;
  // A regular file (or folder for isDirectoryExist) found through the lookup.
  bool isFileExist(const std::string& filename) const;
  bool isDirectoryExist(const std::string& path) const;
  std::int64_t getFileSize(const std::string& filename) const;  // -1 when missing

  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // Contents of a file found through the lookup; no value when it is missing
  // or unreadable.
  std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& filename) const;
  std::optional<std::string> getStringFromFile(const std::string& filename) const;

  // Writes (replacing) a file at a full path; false on failure.
  bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
  bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const;

  // Folders are made with their parents; true when the folder exists after.
  bool createDirectory(const std::string& path) const;
  bool removeFile(const std::string& fullPath) const;
  // Removes a folder and everything in it.
  bool removeDirectory(const std::string& path) const;
  bool renameFile(const std::string& from, const std::string& to) const;

  // Back to the state of a fresh start: no search paths, the package root
  // from the build or environment, the writable folder from the environment.
  void reset();

 private:
  FileUtils();
  std::string root_;
  std::vector<std::string> searchPaths_;
  std::string writable_;
};

}  // namespace engine
