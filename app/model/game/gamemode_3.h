#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 3; registered as "gamemode_3" (look it up with GameConf::lookup).
namespace gamemode_3 {
std::unique_ptr<GameConf> create();
}
