#pragma once

// Floating-point numbers read from files and documents turned into integers
// only when the integer type can hold them: a value out of range, not a
// number or infinite gives no value, and the reader treats it as it treats a
// value of the wrong type. A plain static_cast of such a value is undefined.

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace engine {

// The value cut toward zero, when it fits in Int.
template <class Int>
std::optional<Int> checkedCast(double value) {
  static_assert(std::is_integral_v<Int>);
  if (!std::isfinite(value)) return std::nullopt;
  // 2^digits is exact as a double; every value below it (and at or above the
  // lowest value) fits once cut toward zero.
  const double upper = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lower = std::is_signed_v<Int> ? -upper : 0.0;
  if (value >= upper || value < lower) return std::nullopt;
  return static_cast<Int>(value);
}

// The value when it is a whole number that fits in Int.
template <class Int>
std::optional<Int> checkedWhole(double value) {
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  return checkedCast<Int>(value);
}

}  // namespace engine
