#pragma once
#include "app/model/player/RanksManager.h"

// The leaderboard pages of the weekly-normal list.
struct RanksManagerWkNormal {
  // Created and started on first use.
  static RanksManager& getInstance();
};
