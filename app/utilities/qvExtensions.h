#pragma once
// Small helpers for numbers, maps and texts that the whole game uses
// (qv::math, qv::table, qv::text). Random draws use the process-wide engine
// of engine/Random.h.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv::math {

// a + (b - a) * r with r uniform in [0, 1).
double realrandom(double a, double b);
// A fair coin: true when a random whole number from {0, 1} is 0.
bool randomboolean();
// b when b < a, else a (so a when they are equal).
template <class T>
constexpr const T& min(const T& a, const T& b) {
  return b < a ? b : a;
}
constexpr double rad2deg(double x) { return x * 57.29577951; }

}  // namespace qv::math

namespace qv::table {

// The value stored under key (also when it is false), else the default.
template <class Map, class K, class V>
typename Map::mapped_type get(const Map& map, const K& key, const V& fallback) {
  auto found = map.find(key);
  if (found == map.end()) return fallback;
  return found->second;
}

// Adds delta to the entry (0 when missing); gives the map.
template <class Map, class K, class D>
Map& accum(Map& map, const K& key, const D& delta) {
  auto found = map.find(key);
  if (found == map.end()) {
    map.emplace(key, typename Map::mapped_type{} + delta);
  } else {
    found->second = found->second + delta;
  }
  return map;
}

// True when some entry's value equals the value.
template <class Map, class V>
bool valuesContain(const Map& map, const V& value) {
  for (const auto& [k, v] : map)
    if (v == value) return true;
  return false;
}

}  // namespace qv::table

namespace qv::text {

inline bool nullOrEmpty(const std::string* s) { return !s || s->empty(); }
inline bool nullOrEmpty(std::string_view s) { return s.empty(); }
// Plain prefix and suffix tests.
inline bool beginwith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
inline bool endwith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }
// A random identifier of n characters from "0123456789abcdefghijklmnopqrstuvwxyz":
// the first is always a lower-case letter; every later letter is upper-cased
// with probability one half; digits stay. n below 1 gives an empty text.
std::string randIdentifier(int n = 8);

}  // namespace qv::text
