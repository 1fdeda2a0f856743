/*
 * Reads service values for display without trusting their kind. characters does the cleaning, and
 * plain and cut build on it; whole and rank do the same for numbers.
 */
#include "app/model/screens/mRankText.h"

#include "app/model/services/serviceValues.h"
#include "engine/text/Utf8.h"

namespace mRankText {

std::vector<std::string> characters(const nlohmann::json& value) {
  std::vector<std::string> out;
  if (!value.is_string()) return out;
  for (std::string& c : engine::utf8::chars(value.get_ref<const std::string&>())) {
    const auto b = static_cast<unsigned char>(c[0]);
    // C1 controls are two bytes in UTF-8, C2 80 to C2 9F; C2 A0, the no-break space, is kept. The
    // casts matter because char may be signed, and bytes from 0x80 up would then compare as
    // negative.
    const bool control = (c.size() == 1 && (b < 0x20 || b == 0x7F)) ||
                         (c.size() == 2 && b == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0);  // C0, C1
    out.push_back(control ? std::string(" ") : std::move(c));
  }
  return out;
}

std::string plain(const nlohmann::json& value) {
  std::string out;
  for (const std::string& c : characters(value)) out += c;
  return out;
}

std::string cut(const nlohmann::json& value, std::size_t maxChars) {
  // Length is counted in characters, not bytes, so a cut never splits a multi-byte character.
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

long long rank(const nlohmann::json& record, const char* field) {
  std::optional<long long> r = whole(record, field);
  return r && *r > 0 ? *r : 0;
}

}  // namespace mRankText
