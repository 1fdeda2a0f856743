#pragma once
// The leak finder for developers: searches everything reachable from the
// global names for references to one object, and logs the path from the
// object back to the global names (innermost step first). Nothing in the
// game calls it.
//
// The finder sees the program as values of three kinds: maps (entries of a
// key and a value, both values), functions (their captured variables, each
// with a name) and other values. Whatever a developer wants searched is
// registered under a name in globals(); the finder's own entry there,
// "CMemoryDebug", is never searched.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CMemoryDebug {

struct Value {
  enum class Kind { Other, Map, Function };
  Kind kind = Kind::Other;
  // How the value prints when it is a key on the path.
  std::string label;
  std::vector<std::pair<std::shared_ptr<Value>, std::shared_ptr<Value>>> entries;  // a map's
  std::vector<std::pair<std::string, std::shared_ptr<Value>>> upvalues;            // a function's

  static std::shared_ptr<Value> other(std::string label);
  static std::shared_ptr<Value> map(std::string label = "table");
  static std::shared_ptr<Value> function(std::string label = "function");
  // Adds an entry (maps) and gives the map.
  Value& set(std::shared_ptr<Value> key, std::shared_ptr<Value> value);
  Value& set(const std::string& key, std::shared_ptr<Value> value) { return set(other(key), std::move(value)); }
  Value& capture(std::string name, std::shared_ptr<Value> value);
};

// The global names (a map). It holds the finder's own entry "CMemoryDebug".
Value& globals();

// Searches for the object from the global names with a fresh set of visited
// values; true when found.
bool findObjectInGlobal(const Value* object);
// True when the object is reachable from the value; logs the path on the way
// back. An absent value or one already visited gives false.
bool findObject(const Value* object, const Value* value, std::set<const Value*>& visited);

}  // namespace CMemoryDebug
