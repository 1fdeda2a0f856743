#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 10; registered as "gamemode_10" (look it up with GameConf::lookup).
namespace gamemode_10 {
std::unique_ptr<GameConf> create();
}
