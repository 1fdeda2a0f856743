#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 2; registered as "gamemode_2" (look it up with GameConf::lookup).
namespace gamemode_2 {
std::unique_ptr<GameConf> create();
}
