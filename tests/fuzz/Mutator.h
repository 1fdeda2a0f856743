/*
 * Damages a copy of a valid input by a chain of small random edits, so that a parser under test
 * meets text that is almost right. One public call picks how many edits to make, and each edit
 * draws its own kind, place and size from the same generator. That generator's state runs on from
 * call to call, so repeating the nth result takes the same seed and the same calls before it.
 */
#pragma once

// Mutated copies of a good input, from a fixed seed: byte flips, cuts,
// copies, deep nesting, numbers no type holds, bytes that are not UTF-8.
// Every run makes the same inputs.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  // Makes 1 to 6 edits, each on the result of the one before, and leaves the caller's string
  // alone. The result can equal the input, as when the one edit truncates at the full length.
  std::string mutate(const std::string& good) {
    std::string s = good;
    const int edits = 1 + static_cast<int>(rng_() % 6);
    for (int i = 0; i < edits; ++i) edit(s);
    return s;
  }

 private:
  // Gives a position from 0 to the size inclusive, so an insert can also append: "abc" gives 0 to
  // 3. An empty string gives 0 without drawing a number.
  std::size_t at(const std::string& s) { return s.empty() ? 0 : rng_() % (s.size() + 1); }

  void edit(std::string& s) {
    // Order matters here: the number replacement in case 7 draws from the first ten entries alone,
    // so a new word belongs after "2000000000".
    static const std::vector<std::string> words = {"1e300",
                                                   "-1e300",
                                                   "1e19",
                                                   "nan",
                                                   "inf",
                                                   "-inf",
                                                   "NaN",
                                                   "9223372036854775808",
                                                   "-9223372036854775809",
                                                   "2000000000",
                                                   "1e8",
                                                   "\xff",
                                                   "\xc3",
                                                   "\xed\xa0\x80",
                                                   "\"",
                                                   "{",
                                                   "}",
                                                   "[",
                                                   "]",
                                                   ",",
                                                   ":",
                                                   "null",
                                                   "true",
                                                   "<dict>",
                                                   "</dict>",
                                                   "<real>",
                                                   "</real>",
                                                   "<integer>",
                                                   "<key>",
                                                   "\n",
                                                   "0",
                                                   "-1",
                                                   "\\u0000"};
    switch (rng_() % 9) {
      case 0:  // flip a byte
        // Exactly one of the eight bits changes, so the byte always differs and the length stays.
        if (!s.empty()) s[rng_() % s.size()] ^= static_cast<char>(1u << (rng_() % 8));
        break;
      case 1:  // cut a piece
        if (!s.empty()) {
          std::size_t from = rng_() % s.size();
          // The length is capped by what is left: with 10 bytes and from 7, it cuts 1 to 3.
          s.erase(from, 1 + rng_() % std::min<std::size_t>(64, s.size() - from));
        }
        break;
      case 2: {  // copy a piece elsewhere
        if (s.empty()) break;
        std::size_t from = rng_() % s.size();
        // substr stops at the end of the string by itself, so the length needs no cap here.
        std::string piece = s.substr(from, 1 + rng_() % 64);
        s.insert(at(s), piece);
        break;
      }
      case 3:  // deep nesting
        s.insert(at(s), std::string(1 + rng_() % 6000, rng_() % 2 ? '[' : '{'));
        break;
      case 4:
      case 5:
      case 6:  // a word where a value or a mark stood
        s.insert(at(s), words[rng_() % words.size()]);
        break;
      case 7: {  // replace a number with a word
        // The search runs from a random place to the end, and the edit does nothing if no digit
        // follows. In "x=12.5," digit is 2 and end is 6, so "12.5" goes; a minus sign before the
        // first digit stays.
        std::size_t digit = s.find_first_of("0123456789", at(s));
        if (digit == std::string::npos) break;
        std::size_t end = s.find_first_not_of("0123456789.e-", digit);
        s.replace(digit, (end == std::string::npos ? s.size() : end) - digit, words[rng_() % 10]);
        break;
      }
      default:  // truncate
        s.resize(at(s));
        break;
    }
  }

  std::mt19937 rng_;
};

}  // namespace fuzz
