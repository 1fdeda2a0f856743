/*
 * Steps through the season numbers from 1 to kSeasons; next wraps because 4 % 4 + 1 is 1.
 */
#include "app/model/screens/mSeasonCycle.h"

#include <fmt/format.h>

#include "engine/Random.h"

namespace mSeasonCycle {

int next(int n) { return n % kSeasons + 1; }

std::string plist(int n) { return fmt::format("particles/season_{}.plist", n); }

int drawStart() { return engine::random::uniformInt(1, kSeasons); }

}  // namespace mSeasonCycle
