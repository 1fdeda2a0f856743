/*
 * Builds a row by checking its id and copying the listed fields that hold a value, then serves
 * typed reads from that copy. The reads go through field(), so an absent field and one of the
 * wrong kind both end in the caller's default or an empty result.
 */
#include "app/configs/ConfRow.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/CheckedCast.h"

namespace {

// Only false counts as absent; a field holding true is kept, though flag() does not read it as
// set.
bool isAbsentValue(const nlohmann::json& v) { return v.is_null() || (v.is_boolean() && !v.get<bool>()); }

}  // namespace

ConfRow::ConfRow(const nlohmann::json& object, std::span<const std::string_view> fields)
    : data_(nlohmann::json::object()) {
  if (!object.is_object()) {
    throw BadRow(std::string("row is not an object (got ") + object.type_name() + ")");
  }
  auto idIt = object.find("id");
  if (idIt == object.end() || !idIt->is_number()) {
    throw BadRow("row has no numeric id");
  }
  const double idValue = idIt->get<double>();
  // The range is checked before the cast below, because converting an out-of-range double to int
  // is undefined.
  if (!std::isfinite(idValue) || idValue != std::floor(idValue) || idValue < std::numeric_limits<int>::min() ||
      idValue > std::numeric_limits<int>::max()) {
    throw BadRow("row id " + idIt->dump() + " is not a whole item id");
  }
  id_ = static_cast<int>(idValue);
  for (std::string_view name : fields) {
    auto it = object.find(name);
    if (it != object.end() && !isAbsentValue(*it)) {
      data_[std::string(name)] = *it;
    }
  }
  // Stores the id as an int even if the object wrote it as 101003001.0 or the list omits it.
  data_["id"] = id_;
}

const nlohmann::json* ConfRow::field(std::string_view name) const {
  auto it = data_.find(name);
  return it == data_.end() ? nullptr : &*it;
}

// A number no integer holds (1e19, 1e300) reads as a value of the wrong
// type does: absent.
std::int64_t ConfRow::number(std::string_view name, std::int64_t absent) const {
  const nlohmann::json* v = field(name);
  if (v == nullptr || !v->is_number()) return absent;
  if (v->is_number_float()) return engine::checkedCast<std::int64_t>(v->get<double>()).value_or(absent);
  // Unsigned values above INT64_MAX would turn negative in the conversion.
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return absent;
  return v->get<std::int64_t>();
}

int ConfRow::integer(std::string_view name, int absent) const {
  const std::int64_t n = number(name, absent);
  // Falls back rather than truncating: 3000000000 gives the default.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return absent;
  return static_cast<int>(n);
}

std::string ConfRow::text(std::string_view name, std::string_view absent) const {
  const nlohmann::json* v = field(name);
  if (v == nullptr || !v->is_string()) return std::string(absent);
  return v->get<std::string>();
}

bool ConfRow::flag(std::string_view name) const {
  const nlohmann::json* v = field(name);
  // Comparing as double accepts both 1 and 1.0; the text "1" is refused.
  return v != nullptr && v->is_number() && v->get<double>() == 1.0;
}

std::vector<int> ConfRow::integers(std::string_view name) const {
  std::vector<int> out;
  const nlohmann::json* v = field(name);
  if (v == nullptr || !v->is_array()) return out;
  for (const auto& e : *v) {
    // Skipped elements leave no gap, so the result can be shorter than the array and its positions
    // may shift.
    if (!e.is_number()) continue;
    if (std::optional<int> n = engine::checkedCast<int>(e.get<double>())) out.push_back(*n);
  }
  return out;
}
