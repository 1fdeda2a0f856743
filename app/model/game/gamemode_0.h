#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 0; registered as "gamemode_0" (look it up with GameConf::lookup).
namespace gamemode_0 {
std::unique_ptr<GameConf> create();
}
