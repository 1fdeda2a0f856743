#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 7; registered as "gamemode_7" (look it up with GameConf::lookup).
namespace gamemode_7 {
std::unique_ptr<GameConf> create();
}
