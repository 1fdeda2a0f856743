#pragma once

// The settings store's permanent layer: one PKVStore row per key, holding the
// value as JSON text and the value's type name ("number", "string",
// "boolean", "table"), given back with its type after a restart.

#include <string>

#include <nlohmann/json.hpp>

class PermKVLayer;

namespace PermKV {

// These functions as the settings store's permanent layer:
//   GlobalSwitch::setPermKV(&PermKV::layer());
PermKVLayer& layer();

// Stores one pair (insert or update). The value must be present (not null):
// an absent value raises qv::AssertionError (the settings store removes the
// key instead). Gives false, with a log line, when the value has no JSON form
// (a number that is not finite) or the write fails; the row then stays as it was.
bool set(const std::string& key, const nlohmann::json& value);
// Deletes the key's row if there is one; false when the delete fails.
bool remove(const std::string& key);
// Every stored pair, key -> value with its type restored. A row whose text
// cannot be decoded is left out (logged) and stays in the table.
nlohmann::json allKVs();
// The decoded value of the key's row; `def` when there is none or it is false.
nlohmann::json get(const std::string& key, const nlohmann::json& def);
// Not implemented: logs a warning and changes nothing.
void clear();

}  // namespace PermKV
