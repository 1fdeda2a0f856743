#pragma once
// What the collection button of one mode decides, without nodes: the mode's
// card item ids (one per tile of its rule table that the collection table
// holds) and whether one of them waits for its reward to be claimed.

#include <vector>

namespace mIllustratedInScene {

// Card ids 102000000 + mode x 1000 + index for index 1 .. the number of tiles
// of "gamemode_<mode>", kept only where the collection table has a row. A
// mode without a rule table has none (logged).
std::vector<long long> itemids(int gamemode);

// A card the player holds in the state "default" whose row names a reward
// (rewardItemId and num above 0).
bool anyUnclaimed(const std::vector<long long>& itemids);

}  // namespace mIllustratedInScene
