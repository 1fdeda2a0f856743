#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 6; registered as "gamemode_6" (look it up with GameConf::lookup).
namespace gamemode_6 {
std::unique_ptr<GameConf> create();
}
