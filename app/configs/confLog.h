#pragma once
// Temporary until the game's log lands: error lines of the game-data loader.
#include <cstdio>
#include <string>
inline void confLogError(const std::string& what, const std::string& file) {
  std::fprintf(stderr, "QV_E|%s [%s]\n", what.c_str(), file.c_str());
}
