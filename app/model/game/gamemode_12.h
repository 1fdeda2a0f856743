#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/game/GameConf.h"

// Rule table of mode 12; registered as "gamemode_12" (look it up with GameConf::lookup).
namespace gamemode_12 {
std::unique_ptr<GameConf> create();

// The two chains that modes 12 and 13 share: keys 2 to 10 and 11 to 19, whose
// tops 10 and 19 merge into the joint tile 1.
std::vector<std::string> twoChainTiles();

// Pictures of a two-chain mode: keys 2 to 10 (and any key from 20 on) from
// `chainFolder`, keys 11 to 19 from folder 9, the joint tile 1 from
// `topFolder`; name cards of keys 1 and 10 from `topFolder`, of keys 2 to 9
// from `chainFolder`, of keys 11 to 19 from folder 9, none for other keys.
void setTwoChainPictures(GameConf& conf, int chainFolder, int topFolder, std::vector<std::string> sheets);
}  // namespace gamemode_12
