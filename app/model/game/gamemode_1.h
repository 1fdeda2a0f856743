#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 1; registered as "gamemode_1" (look it up with GameConf::lookup).
namespace gamemode_1 {
std::unique_ptr<GameConf> create();
}
