#pragma once
// The tap-converge scene of mode 7 in weekly-normal games (see tapWeekly.h).

#include "app/views/scenes/sGameHuanghou.h"
#include "app/views/scenes/tapWeekly.h"

class sGameHuanghouWkNormal : public tapWkNormal<sGameHuanghou> {};
