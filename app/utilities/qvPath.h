#pragma once
// Resource path helpers (qv::path).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace qv::path {

struct SplitPath {
  std::optional<std::string> dir;  // before the last "/", absent without one
  std::string name;                // the last component up to its last "."
  std::optional<std::string> ext;  // after that ".", absent without one
};

// No value for an empty path.
std::optional<SplitPath> split(std::string_view path);
// The present parts joined with "/" in order; absent parts are skipped.
std::string join(std::initializer_list<std::optional<std::string>> parts);
// dir and name of the path with the new extension (given with its dot) in
// place of the old one; no value for an empty path.
std::optional<std::string> setext(std::string_view path, std::string_view ext);

}  // namespace qv::path
