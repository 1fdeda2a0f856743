/*
 * Reads numbered item and count pairs out of a JSON row, turning whatever cannot be read into 0 so
 * that one test for positive values drops it.
 */
#include "app/model/screens/mCompletionRewards.h"

#include <string>

namespace mCompletionRewards {

namespace {
long long wholeOf(const nlohmann::json& conf, const std::string& key) {
  const auto it = conf.find(key);
  // A value with a fraction part, such as 2.0, is a float to the JSON library and gives 0 as well.
  if (it == conf.end() || !it->is_number_integer()) return 0;
  return it->get<long long>();
}
}  // namespace

std::vector<Reward> rewardsOf(const nlohmann::json& conf) {
  std::vector<Reward> rewards;
  if (!conf.is_object()) return rewards;
  for (int slot = 1; slot <= 3; ++slot) {
    const Reward r{wholeOf(conf, "itemid" + std::to_string(slot)), wholeOf(conf, "num" + std::to_string(slot))};
    if (r.itemid > 0 && r.num > 0) rewards.push_back(r);
  }
  return rewards;
}

}  // namespace mCompletionRewards
