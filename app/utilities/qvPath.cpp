/*
 * Takes a path apart at its last "/" and the last "." after it, and joins parts again; setext does
 * one after the other. It works on the text alone.
 */
#include "app/utilities/qvPath.h"

namespace qv::path {

std::optional<SplitPath> split(std::string_view path) {
  if (path.empty()) return std::nullopt;
  SplitPath out;
  std::string_view last = path;
  if (auto slash = path.rfind('/'); slash != std::string_view::npos) {
    out.dir = std::string(path.substr(0, slash));
    last = path.substr(slash + 1);
  }
  // Only the last component is searched, so "a.b/c" has no extension.
  if (auto dot = last.rfind('.'); dot != std::string_view::npos) {
    out.name = std::string(last.substr(0, dot));
    out.ext = std::string(last.substr(dot + 1));
  } else {
    out.name = std::string(last);
  }
  return out;
}

std::string join(std::initializer_list<std::optional<std::string>> parts) {
  std::string out;
  // A flag instead of a test for empty out, because an empty dir still counts as a part: "/a.png"
  // with ".jpg" joins "" and "a.jpg" to "/a.jpg".
  bool first = true;
  for (const auto& p : parts) {
    if (!p) continue;
    if (!first) out += '/';
    out += *p;
    first = false;
  }
  return out;
}

std::optional<std::string> setext(std::string_view path, std::string_view ext) {
  auto parts = split(path);
  if (!parts) return std::nullopt;
  return join({parts->dir, parts->name + std::string(ext)});
}

}  // namespace qv::path
