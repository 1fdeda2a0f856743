#pragma once
#include "app/model/RanksManager.h"

// The leaderboard pages of the weekly-skill list.
struct RanksManagerWkSkill {
  // Created and started on first use.
  static RanksManager& getInstance();
};
