#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 13; registered as "gamemode_13" (look it up with GameConf::lookup).
namespace gamemode_13 {
std::unique_ptr<GameConf> create();
}
