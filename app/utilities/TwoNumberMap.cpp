/*
 * Folds an unordered pair of numbers into one integer key for a single hash map.
 */
#include "app/utilities/TwoNumberMap.h"

#include <algorithm>

#include "app/utilities/AssertionError.h"

long long TwoNumberMap::key(long long a, long long b) {
  const long long lo = std::min(a, b), hi = std::max(a, b);
  // key(5, 2) gives 7 * 8 / 2 + 2 = 30, as does key(2, 5). Keys are distinct for non-negative
  // pairs whose product fits.
  return (lo + hi) * (lo + hi + 1) / 2 + lo;
}

void TwoNumberMap::set(long long a, long long b, std::any value) {
  if (!value.has_value()) throw qv::AssertionError("TwoNumberMap:set() - value is required");
  t[key(a, b)] = std::move(value);
}

std::any TwoNumberMap::get(long long a, long long b) const {
  auto it = t.find(key(a, b));
  return it == t.end() ? std::any() : it->second;
}
