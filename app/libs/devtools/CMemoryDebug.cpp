/*
 * Walks a graph of values depth first from one root map and tells whether a given address can be
 * reached. The builder functions make the nodes, globals() owns the root, and findObjectInGlobal
 * starts the recursive search with an empty visited set that the whole recursion shares. Nodes are
 * compared by address, so equal labels do not make two values the same. The path is logged while
 * the recursion unwinds.
 */
#include "app/libs/devtools/CMemoryDebug.h"

#include "app/utilities/qvLog.h"

namespace CMemoryDebug {

std::shared_ptr<Value> Value::other(std::string label) {
  auto v = std::make_shared<Value>();
  v->label = std::move(label);
  return v;
}

std::shared_ptr<Value> Value::map(std::string label) {
  auto v = other(std::move(label));
  v->kind = Kind::Map;
  return v;
}

std::shared_ptr<Value> Value::function(std::string label) {
  auto v = other(std::move(label));
  v->kind = Kind::Function;
  return v;
}

Value& Value::set(std::shared_ptr<Value> key, std::shared_ptr<Value> value) {
  entries.emplace_back(std::move(key), std::move(value));
  return *this;
}

Value& Value::capture(std::string name, std::shared_ptr<Value> value) {
  upvalues.emplace_back(std::move(name), std::move(value));
  return *this;
}

namespace {
// One node serves both as the registered entry and as the address findObject compares with to skip
// the finder's own contents.
std::shared_ptr<Value>& own() {
  static std::shared_ptr<Value> self = Value::map("CMemoryDebug");
  return self;
}
}  // namespace

Value& globals() {
  static std::shared_ptr<Value> g = [] {
    auto m = Value::map("_G");
    m->set("CMemoryDebug", own());
    return m;
  }();
  return *g;
}

bool findObjectInGlobal(const Value* object) {
  std::set<const Value*> visited;
  return findObject(object, &globals(), visited);
}

bool findObject(const Value* object, const Value* value, std::set<const Value*>& visited) {
  if (!value || visited.count(value)) return false;
  // Marking before descending ends the walk on cyclic references.
  visited.insert(value);
  if (value->kind == Value::Kind::Map && value != own().get()) {
    for (const auto& [key, entry] : value->entries) {
      if (key.get() == object || entry.get() == object) {
        qv::log::debug("Finded Object");
        return true;
      }
      if (findObject(object, key.get(), visited)) {
        qv::log::debug("table key");
        return true;
      }
      if (findObject(object, entry.get(), visited)) {
        // With the object held by a map under "cache" in the root, the log reads "Finded Object",
        // then "key:[cache]".
        qv::log::debug("key:[" + (key ? key->label : std::string()) + "]");
        return true;
      }
    }
  } else if (value->kind == Value::Kind::Function) {
    for (const auto& [name, captured] : value->upvalues) {
      if (captured.get() == object || findObject(object, captured.get(), visited)) {
        qv::log::debug("upvalue name:[" + name + "]");
        return true;
      }
    }
  }
  return false;
}

}  // namespace CMemoryDebug
