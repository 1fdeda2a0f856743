#include "app/model/rules/daojusWk.h"

#include "app/configs/kvq.h"

namespace daojusWk {

long long countOf(const Map& carried, long long itemid) {
  auto it = carried.find(itemid);
  return it == carried.end() ? 0 : it->second;
}

Map afterUse(Map carried, long long itemid) {
  auto it = carried.find(itemid);
  if (it != carried.end() && it->second > 0) --it->second;
  if (it != carried.end() && it->second < 0) it->second = 0;
  return carried;
}

Map forChoice(std::optional<long long> chosenItemid) {
  Map m;
  if (chosenItemid) m[*chosenItemid] = 1;
  return m;
}

std::vector<std::pair<long long, long long>> replayCounts(std::optional<long long> chosenItemid) {
  std::vector<std::pair<long long, long long>> out{{0, kvq::ITEMID_HM}, {0, kvq::ITEMID_JH}, {0, kvq::ITEMID_HDH}};
  if (chosenItemid) out.emplace_back(1, *chosenItemid);
  return out;
}

}  // namespace daojusWk
