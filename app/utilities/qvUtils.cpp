#include "app/utilities/qvUtils.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/utilities/qvArray.h"
#include "app/utilities/qvExtensions.h"
#include "engine/Random.h"

namespace qv::utils {

std::function<long()> autoIncCounter(long start, long step) {
  auto value = std::make_shared<long>(start);
  return [value, step] { return *value += step; };
}

bool outcome(int percent) { return engine::random::uniformInt(1, 100) <= percent; }

std::string nonce() { return qv::text::randIdentifier(30); }

std::string cdata(std::string_view text) { return fmt::format("<![CDATA[{}]]>", text); }

std::optional<int> pseudoRandom(int lo, int hi, int excluded) {
  std::vector<int> candidates;
  for (int i = lo; i <= hi; ++i)
    if (i != excluded) candidates.push_back(i);
  return qv::array::randomPickOne(candidates);
}

}  // namespace qv::utils
