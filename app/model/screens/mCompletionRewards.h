#pragma once
// The rewards of a collection's completion-reward row: of its three slots
// itemid1/num1 .. itemid3/num3, those whose item id and count are both
// positive whole numbers, in slot order. A missing, empty or malformed slot
// is no reward.

#include <vector>

#include <nlohmann/json.hpp>

namespace mCompletionRewards {

struct Reward {
  long long itemid = 0;
  long long num = 0;
  bool operator==(const Reward&) const = default;
};

std::vector<Reward> rewardsOf(const nlohmann::json& conf);

}  // namespace mCompletionRewards
