#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 5; registered as "gamemode_5" (look it up with GameConf::lookup).
namespace gamemode_5 {
std::unique_ptr<GameConf> create();
}
