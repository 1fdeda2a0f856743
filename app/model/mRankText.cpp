/*
 * Turns values of JSON records into text that can be shown and into numbers. characters splits a
 * string into one entry per UTF-8 code point, replacing broken bytes and control characters, and
 * plain and cut join its entries again. rank builds on whole, which yields nothing when the field
 * is absent.
 */
#include "app/model/mRankText.h"

#include "app/model/serviceValues.h"

namespace mRankText {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at text[i], 0 when it is not valid.
std::size_t sequenceAt(const std::string& text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t len = 0;
  unsigned long cp = 0;
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, so they are left out here and the
  // later overlong test needs no case for length 2.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside
  // the string.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return len;
}

}  // namespace

std::vector<std::string> characters(const nlohmann::json& value) {
  std::vector<std::string> out;
  if (!value.is_string()) return out;
  const std::string& text = value.get_ref<const std::string&>();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = sequenceAt(text, i);
    if (len == 0) {
      out.emplace_back(kReplacement);
      // Only one byte is skipped, so a valid character right after a broken one is still found.
      ++i;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (len == 1 && (b < 0x20 || b == 0x7F)) {
      out.emplace_back(" ");
    } else if (len == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out.emplace_back(" ");  // C1 control characters
    } else {
      out.emplace_back(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string plain(const nlohmann::json& value) {
  std::string out;
  for (const std::string& c : characters(value)) out += c;
  return out;
}

// The limit counts code points, not bytes, and the dots come on top of it: five characters cut to
// 3 give three and "...".
std::string cut(const nlohmann::json& value, std::size_t maxChars) {
  const std::vector<std::string> chars = characters(value);
  std::string out;
  for (std::size_t i = 0; i < chars.size() && i < maxChars; ++i) out += chars[i];
  if (chars.size() > maxChars) out += "...";
  return out;
}

std::optional<long long> whole(const nlohmann::json& record, const char* field) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(field);
  if (it == record.end()) return std::nullopt;
  return services::wholeNumber(*it);
}

// 0 means no rank: a missing or unreadable field, zero and negative numbers all end there.
long long rank(const nlohmann::json& record, const char* field) {
  std::optional<long long> r = whole(record, field);
  return r && *r > 0 ? *r : 0;
}

}  // namespace mRankText
