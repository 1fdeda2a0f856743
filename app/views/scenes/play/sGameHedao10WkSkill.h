#pragma once
// The tap-group scene of mode 11 in weekly-skill games (see tapWeekly.h).

#include "app/views/scenes/play/sGameHedao10.h"
#include "app/views/scenes/play/tapWeekly.h"

class sGameHedao10WkSkill : public tapWkSkill<sGameHedao10> {};
