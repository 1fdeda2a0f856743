/*
 * Draws random numbers, coin flips and identifiers from the shared engine.
 */
#include "app/utilities/qvExtensions.h"

#include <cctype>

#include "engine/Random.h"

namespace qv::math {

double realrandom(double a, double b) { return a + (b - a) * engine::random::uniform01(); }

bool randomboolean() { return engine::random::uniformInt(0, 1) == 0; }

}  // namespace qv::math

namespace qv::text {

std::string randIdentifier(int n) {
  static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id;
  // Must come before reserve, where a negative n would become a huge size.
  if (n < 1) return id;
  id.reserve(static_cast<std::size_t>(n));
  // Indices 10 to 35 are the letters, 0 to 9 the digits.
  id.push_back(kAlphabet[static_cast<std::size_t>(engine::random::uniformInt(10, 35))]);
  for (int i = 1; i < n; ++i) {
    char c = kAlphabet[static_cast<std::size_t>(engine::random::uniformInt(0, 35))];
    // A digit fails the first test and uses no second draw, so the number of draws depends on the
    // characters.
    if (std::isalpha(static_cast<unsigned char>(c)) && engine::random::uniformInt(0, 1) == 1)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    id.push_back(c);
  }
  return id;
}

}  // namespace qv::text
