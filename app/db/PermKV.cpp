/*
 * Turns settings into rows of text plus a type name, and back. Writing looks up the key's row,
 * fills it and saves it; reading parses the text and lets the type name decide how the result is
 * taken. Database errors end here as false, a default or an empty map, so callers need not catch
 * them. The adapter class at the end passes the settings store's calls to these functions.
 */
#include "app/db/PermKV.h"

#include <cmath>
#include <optional>

#include "app/db/GlobalSwitch.h"
#include "app/db/PKVStore.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/JsonReader.h"

namespace PermKV {

namespace {

// Arrays and objects both give "table"; the JSON text itself tells them apart when it is read
// back.
const char* typeName(const nlohmann::json& value) {
  if (value.is_number()) return "number";
  if (value.is_string()) return "string";
  if (value.is_boolean()) return "boolean";
  return "table";
}

// dump would write NaN or infinity as null and lose the value, so nested elements are checked too:
// [1, [inf]] gives false.
bool finiteEverywhere(const nlohmann::json& value) {
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_structured()) {
    for (const auto& e : value) {
      if (!finiteEverywhere(e)) return false;
    }
  }
  return true;
}

std::optional<nlohmann::json> decode(const PKVStore& row) {
  const std::string text = row.value.value_or("");
  const std::string vtype = row.vtype.value_or("");
  // Booleans are settled without parsing: only the exact text true gives true, and empty or other
  // text gives false.
  if (vtype == "boolean") return nlohmann::json(text == "true");
  nlohmann::json v = engine::json::parse(text);
  if (vtype == "number") {
    if (!v.is_discarded() && v.is_number()) return v;
    // A number row always decodes: the text 12 gives 12, while text that is no number gives 0.
    return nlohmann::json(0);
  }
  if (v.is_discarded()) return std::nullopt;
  return v;
}

std::optional<PKVStore> rowOf(const std::string& key) {
  return PKVStore::findFirst("\"key\" = ?", {persistent::SqlValue(key)});
}

}  // namespace

bool set(const std::string& key, const nlohmann::json& value) {
  if (value.is_null() || value.is_discarded()) throw qv::AssertionError("PermKV.set without a value for key " + key);
  if (!finiteEverywhere(value)) {
    qv::log::error("PermKV - value has no JSON form", key);
    return false;
  }
  try {
    // Starting from the stored row keeps its id, so the save updates that row; a second insert
    // would break the UNIQUE key.
    PKVStore row = rowOf(key).value_or(PKVStore{});
    row.key = key;
    row.vtype = typeName(value);
    // The replace handler writes invalid UTF-8 as U+FFFD. Without it dump would throw an exception
    // that the catch below does not take.
    row.value = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return row.save().has_value();
  } catch (const persistent::DbError&) {
    return false;  // logged by the layer
  }
}

bool remove(const std::string& key) {
  try {
    std::optional<PKVStore> row = rowOf(key);
    return !row || row->delete_() == 0;
  } catch (const persistent::DbError&) {
    return false;
  }
}

nlohmann::json allKVs() {
  nlohmann::json all = nlohmann::json::object();
  try {
    for (const PKVStore& row : PKVStore::find_by_sql("select * from PKVStore")) {
      // SQLite's UNIQUE still admits NULL keys, and such a row has no name to be listed under.
      if (!row.key) continue;
      std::optional<nlohmann::json> v = decode(row);
      if (!v) {
        qv::log::error("PermKV - cannot decode the stored value of", *row.key);
        continue;
      }
      all[*row.key] = std::move(*v);
    }
  } catch (const persistent::DbError&) {
    // logged by the layer; the store starts without stored settings
  }
  return all;
}

nlohmann::json get(const std::string& key, const nlohmann::json& def) {
  try {
    std::optional<PKVStore> row = rowOf(key);
    if (!row) return def;
    std::optional<nlohmann::json> v = decode(*row);
    // A stored false gives def, so get(key, true) returns true for it, while allKVs lists it as
    // false. A stored 0 or empty string is returned as it is.
    if (!v || (v->is_boolean() && !v->get<bool>())) return def;
    return *v;
  } catch (const persistent::DbError&) {
    return def;
  }
}

void clear() { qv::log::warn("Not implemented"); }

namespace {

class TableLayer final : public PermKVLayer {
 public:
  bool set(const std::string& key, const nlohmann::json& value) override { return PermKV::set(key, value); }
  void remove(const std::string& key) override { PermKV::remove(key); }
  std::map<std::string, nlohmann::json> allKVs() override {
    std::map<std::string, nlohmann::json> out;
    const nlohmann::json all = PermKV::allKVs();
    for (auto it = all.begin(); it != all.end(); ++it) out.emplace(it.key(), it.value());
    return out;
  }
};

}  // namespace

// The static object lives until the program ends, so a pointer to it can be kept by the settings
// store.
PermKVLayer& layer() {
  static TableLayer table;
  return table;
}

}  // namespace PermKV
