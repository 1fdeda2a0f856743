#pragma once
// The tap-converge scene of mode 7 in weekly-normal games (see tapWeekly.h).

#include "app/views/scenes/play/sGameHuanghou.h"
#include "app/views/scenes/play/tapWeekly.h"

class sGameHuanghouWkNormal : public tapWkNormal<sGameHuanghou> {};
