#pragma once
// The tap-converge scene of mode 7 in weekly-skill games (see tapWeekly.h).

#include "app/views/scenes/sGameHuanghou.h"
#include "app/views/scenes/tapWeekly.h"

class sGameHuanghouWkSkill : public tapWkSkill<sGameHuanghou> {};
