#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 4; registered as "gamemode_4" (look it up with GameConf::lookup).
namespace gamemode_4 {
std::unique_ptr<GameConf> create();
}
