/*
 * Turns loosely typed JSON into checked values: wholeNumber accepts numbers and decimal text, and
 * startingItem builds on it to accept or refuse a table entry, giving the reason when it refuses.
 */
#include "app/model/services/serviceValues.h"

#include <cmath>
#include <string>

namespace services {

std::optional<long long> wholeNumber(const nlohmann::json& value) {
  // Below 2^53 (about 9.007e15), so a double holds each whole number up to it exactly.
  constexpr double kLimit = 9.0e15;
  if (value.is_number_integer()) {
    // Checked before the signed read, where an unsigned value above the signed range would turn
    // negative and could pass the limit.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(kLimit)) {
      return std::nullopt;
    }
    const long long n = value.get<long long>();
    if (std::fabs(static_cast<double>(n)) > kLimit) return std::nullopt;
    return n;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLimit || std::floor(d) != d) return std::nullopt;
    return static_cast<long long>(d);
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // At most 16 characters keep std::stoll from overflowing; "-5" gives -5, while a lone "-" or
    // "+5" gives no value.
    if (s.empty() || s.size() > 16) return std::nullopt;
    std::size_t start = s[0] == '-' ? 1 : 0;
    if (start == s.size()) return std::nullopt;
    for (std::size_t i = start; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
    }
    return std::stoll(s);
  }
  return std::nullopt;
}

bool isItemIdInScheme(long long itemid) { return itemid >= 101000000 && itemid <= 102999999; }

std::optional<StartingItem> startingItem(const nlohmann::json& entry, std::string& why) {
  constexpr long long kMostItems = 1000000000LL;
  // value() throws on anything but an object, so this test comes first.
  if (!entry.is_object()) {
    why = "not a record";
    return std::nullopt;
  }
  const std::optional<long long> itemid = wholeNumber(entry.value("id", nlohmann::json()));
  if (!itemid || !isItemIdInScheme(*itemid)) {
    why = "bad id " + entry.value("id", nlohmann::json()).dump();
    return std::nullopt;
  }
  // An absent count means 1, but a null or fractional one is refused; 0 is allowed.
  const std::optional<long long> num = wholeNumber(entry.value("num", nlohmann::json(1)));
  if (!num || *num < 0 || *num > kMostItems) {
    why = "bad count " + entry.value("num", nlohmann::json()).dump() + " of item " + std::to_string(*itemid);
    return std::nullopt;
  }
  StartingItem item{*itemid, *num, std::nullopt};
  if (auto it = entry.find("state"); it != entry.end() && it->is_string()) item.state = it->get<std::string>();
  return item;
}

}  // namespace services
