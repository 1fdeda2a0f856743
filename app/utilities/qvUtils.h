#pragma once
// General utilities (qv::utils). parseNode, which indexes a node tree by
// name, lives in qvParseNode.h beside the node kit.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace qv::utils {

// Each call adds the step and gives the new value (the first gives
// start + step).
std::function<long()> autoIncCounter(long start = 0, long step = 1);

// A lookup object that computes a missing key with fn, stores the result and
// gives it; a result of no value is not stored.
template <class K, class V>
class Memoize {
 public:
  explicit Memoize(std::function<std::optional<V>(const K&)> fn = {}) : fn_(std::move(fn)) {}
  std::optional<V> operator()(const K& key) { return get(key); }
  std::optional<V> get(const K& key) {
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (!fn_) return std::nullopt;
    std::optional<V> value = fn_(key);
    if (value) cache_.emplace(key, *value);
    return value;
  }

 private:
  std::function<std::optional<V>(const K&)> fn_;
  std::map<K, V> cache_;
};
template <class K, class V>
Memoize<K, V> memoize(std::function<std::optional<V>(const K&)> fn = {}) {
  return Memoize<K, V>(std::move(fn));
}

// What an accum of a key-value store writes: `current` plus `delta`, a whole
// number while both are whole. A current value that is not a number is
// logged under the store's name and counts as `base`.
nlohmann::json accumulated(nlohmann::json current, double delta, double base, std::string_view store,
                           std::string_view key);

// "true" when the value is present and not false, else "false". Every number
// counts as present, so 0 gives "true".
template <class T>
std::string bool2str(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return "true";
  }
}
template <class T>
std::string bool2str(const std::optional<T>& value) {
  return value ? bool2str(*value) : "false";
}
inline std::string bool2str(std::nullptr_t) { return "false"; }

// True with the given percent: a random whole number from 1 to 100 is at
// most percent (0 never, 100 always).
bool outcome(int percent);
// A random identifier of 30 characters.
std::string nonce();
// The text wrapped as "<![CDATA[%s]]>".
std::string cdata(std::string_view text = "");
// a when the condition holds, else b.
template <class T>
T y3(bool condition, T a, T b) {
  return condition ? std::move(a) : std::move(b);
}
// True only for the value true: a truth value, a present optional truth
// value or a JSON true. Numbers, texts and anything else are not true.
template <class V>
bool isExactlyTrue(const V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    return value;
  } else if constexpr (std::is_same_v<V, std::optional<bool>>) {
    return value.has_value() && *value;
  } else if constexpr (std::is_same_v<V, nlohmann::json>) {
    return value.is_boolean() && value.template get<bool>();
  } else {
    return false;
  }
}
// true when value is exactly true, else the current value.
template <class T, class V>
T setIfTrue(T current, const V& value) {
  if (isExactlyTrue(value)) return T(true);
  return current;
}
// Szudzik's pairing of two non-negative whole numbers:
// a * a + a + b when b <= a, else a + b * b.
constexpr std::int64_t unique2(std::int64_t a, std::int64_t b) { return b <= a ? a * a + a + b : a + b * b; }
// The value plus 1, an absent value counting as 0.
inline long accum(std::optional<long> value) { return value.value_or(0) + 1; }
// A whole number drawn uniformly from lo to hi, both included, other than
// excluded; nothing when none remains.
std::optional<int> pseudoRandom(int lo, int hi, int excluded);

}  // namespace qv::utils
