#pragma once
// The seasons above the palace map: four particle systems, one shown at a
// time, the next one every 30 seconds, round and round (1, 2, 3, 4, 1, ...)
// from a season drawn at random whenever the top area is built.

#include <string>

namespace mSeasonCycle {

inline constexpr int kSeasons = 4;
inline constexpr float kInterval = 30.f;  // seconds a season stays

// The season after n: n mod 4 + 1.
int next(int n);
// "particles/season_N.plist".
std::string plist(int n);
// A starting season, uniform from 1 to 4, from the process's random engine.
int drawStart();

}  // namespace mSeasonCycle
