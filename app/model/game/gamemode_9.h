#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 9; registered as "gamemode_9" (look it up with GameConf::lookup).
namespace gamemode_9 {
std::unique_ptr<GameConf> create();
}
