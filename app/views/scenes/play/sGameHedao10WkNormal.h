#pragma once
// The tap-group scene of mode 11 in weekly-normal games (see tapWeekly.h).

#include "app/views/scenes/play/sGameHedao10.h"
#include "app/views/scenes/play/tapWeekly.h"

class sGameHedao10WkNormal : public tapWkNormal<sGameHedao10> {};
