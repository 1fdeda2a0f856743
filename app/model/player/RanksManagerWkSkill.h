#pragma once
#include "app/model/player/RanksManager.h"

// The leaderboard pages of the weekly-skill list.
struct RanksManagerWkSkill {
  // Created and started on first use.
  static RanksManager& getInstance();
};
