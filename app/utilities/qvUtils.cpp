/*
 * Helpers for counting, for adding to stored JSON numbers, for random draws and for wrapping text.
 * The random ones rest on the engine's generator or on the text and array helpers.
 */
#include "app/utilities/qvUtils.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/utilities/qvArray.h"
#include "app/utilities/qvExtensions.h"
#include "app/utilities/qvLog.h"
#include "engine/Random.h"

namespace qv::utils {

std::function<long()> autoIncCounter(long start, long step) {
  // The value is shared, so copies of the returned function advance one counter. Start 5 and step
  // 2 give 7, then 9.
  auto value = std::make_shared<long>(start);
  return [value, step] { return *value += step; };
}

nlohmann::json accumulated(nlohmann::json current, double delta, double base, std::string_view store,
                           std::string_view key) {
  if (!current.is_number()) {
    qv::log::error(std::string(store) + " - accum on a value that is not a number", key, current);
    current = base;
  }
  // 5 plus 2.0 stays the integer 7, while 5 plus 0.5 gives 5.5. A current value stored as floating
  // point stays so, even when whole.
  if (current.is_number_integer() && std::floor(delta) == delta) {
    return current.get<std::int64_t>() + static_cast<std::int64_t>(delta);
  }
  return current.get<double>() + delta;
}

bool outcome(int percent) { return engine::random::uniformInt(1, 100) <= percent; }

std::string nonce() { return qv::text::randIdentifier(30); }

std::string cdata(std::string_view text) { return fmt::format("<![CDATA[{}]]>", text); }

std::optional<int> pseudoRandom(int lo, int hi, int excluded) {
  // Leaving out the excluded value beforehand makes one draw enough: 1 to 3 without 2 picks from 1
  // and 3.
  std::vector<int> candidates;
  for (int i = lo; i <= hi; ++i)
    if (i != excluded) candidates.push_back(i);
  return qv::array::randomPickOne(candidates);
}

}  // namespace qv::utils
