#pragma once
// A fresh folder under the system's temporary folder for one benchmark
// program's data, removed with everything in it when the object goes. A
// database still open in it at that time keeps working on its unlinked file
// until the program ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchsupport {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace benchsupport
