#pragma once

#include <memory>

#include "app/model/game/GameConf.h"

// Rule table of mode 14; registered as "gamemode_14" (look it up with GameConf::lookup).
namespace gamemode_14 {
std::unique_ptr<GameConf> create();
}
