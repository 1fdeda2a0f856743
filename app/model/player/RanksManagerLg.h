#pragma once
#include "app/model/player/RanksManager.h"

// The leaderboard pages of the cold-palace list.
struct RanksManagerLg {
  // Created and started on first use.
  static RanksManager& getInstance();
};
