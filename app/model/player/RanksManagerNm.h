#pragma once
#include "app/model/player/RanksManager.h"

// The leaderboard pages of the overall list.
struct RanksManagerNm {
  // Created and started on first use.
  static RanksManager& getInstance();
};
