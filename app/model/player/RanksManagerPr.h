#pragma once
#include "app/model/player/RanksManager.h"

// The leaderboard pages of the princess list.
struct RanksManagerPr {
  // Created and started on first use.
  static RanksManager& getInstance();
};
