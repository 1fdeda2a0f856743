/*
 * Cuts UTF-8 text into characters and builds the reversal and the fixed-size split on that list,
 * so a multi-byte character is moved or kept whole. The numeral writer and the split at a
 * separator stand apart; the latter compares single bytes. No function keeps state between calls.
 */
#include "app/utilities/qvLocale.h"

#include <array>

#include "app/utilities/qvLog.h"

namespace qv::locale {

std::vector<std::string> getCharList(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (b >= 192 && b <= 223) {
      len = 2;
    } else if (b >= 224 && b <= 239) {
      len = 3;
    } else if (b >= 240 && b <= 247) {
      len = 4;
    }
    // substr shortens a length that runs past the end, so a truncated last character yields the
    // bytes left. As len is at least 1, the loop ends.
    out.emplace_back(text.substr(i, len));
    i += len;
  }
  return out;
}

std::optional<std::string> getChineseNum(long number) {
  static constexpr std::array<const char*, 10> kDigits{"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
  static constexpr std::array<const char*, 5> kUnits{"", "拾", "佰", "仟", "万"};
  if (number < 0 || number > 99999) {
    qv::log::error("qvlocale - getChineseNum out of range", number);
    return std::nullopt;
  }
  if (number < 10) return std::string(kDigits[static_cast<std::size_t>(number)]);
  // 10 to 19 start with the bare unit: 10 gives "拾" and 15 gives "拾伍", with no "壹" in front.
  if (number < 20) {
    std::string out = kUnits[1];
    if (number > 10) out += kDigits[static_cast<std::size_t>(number - 10)];
    return out;
  }
  std::string out;
  long divisor = 10000;
  for (int pos = 4; pos >= 0; --pos, divisor /= 10) {
    const long digit = number / divisor % 10;
    // Skipping zeros drops the leading ones and writes nothing for a gap: 2030 is read as 0, 2, 0,
    // 3, 0 and gives "贰仟叁拾".
    if (digit == 0) continue;
    out += kDigits[static_cast<std::size_t>(digit)];
    out += kUnits[static_cast<std::size_t>(pos)];
  }
  return out;
}

std::string reverseChineseString(std::string_view text) {
  auto chars = getCharList(text);
  std::string out;
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  return out;
}

std::vector<std::string> splitstring(std::string_view text, int n) {
  if (n < 1) n = 1;
  std::vector<std::string> out;
  auto chars = getCharList(text);
  // Five characters with n = 2 give pieces of 2, 2 and 1.
  for (std::size_t i = 0; i < chars.size(); i += static_cast<std::size_t>(n)) {
    std::string piece;
    for (std::size_t k = i; k < chars.size() && k < i + static_cast<std::size_t>(n); ++k) piece += chars[k];
    out.push_back(piece);
  }
  return out;
}

std::vector<std::string> splitstringbychar(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty pieces before the end are kept: "a,,b," gives "a", "" and "b", then start equals the
  // size and the loop stops. An empty text gives no pieces.
  while (start < text.size()) {
    auto at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  return out;
}

}  // namespace qv::locale
