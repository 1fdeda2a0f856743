#pragma once
// A saved game as the play scenes read it, written from rows of keys.

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/game/GameConf.h"

namespace testsupport {

// The saved game {bestscore, curscore, layout} of the mode: rows of keys
// (0: empty), top row first; both scores are `score`.
inline nlohmann::json savedGame(int mode, const std::vector<std::vector<int>>& keys, long long score = 0) {
  auto* conf = GameConf::lookup(mode);
  nlohmann::json layout = nlohmann::json::array();
  for (std::size_t r = 0; r < keys.size(); ++r)
    for (std::size_t c = 0; c < keys[r].size(); ++c)
      if (keys[r][c] > 0) layout.push_back({{"x", r + 1}, {"y", c + 1}, {"value", conf->tileType(keys[r][c])}});
  return {{"bestscore", score}, {"curscore", score}, {"layout", layout}};
}

}  // namespace testsupport
