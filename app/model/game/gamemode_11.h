#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 11; registered as "gamemode_11" (look it up with GameConf::lookup).
namespace gamemode_11 {
std::unique_ptr<GameConf> create();
}
