#pragma once

// The persistent-object layer: classes mapped onto the tables of the local
// database. A persistent class has typed attributes (number or text), one
// table, the integer primary key `id` and optional links to an owner class;
// its objects are inserted or updated by save(), removed by delete_() and
// read back by find(), find_by(), find_by_sql().
//
// A persistent class derives from Persistent<Self> and gives:
//   static constexpr const char* kClassName = "PItem";
//   static std::span<const persistent::Attr<PItem>> attributes();  // primary key first
// and optionally `static persistent::ClassOptions options();`.
// Attributes are std::optional members: an absent value is std::nullopt, and
// a member initialiser is the attribute's default.
//
// Every value reaches SQLite as a bound value; a condition of find() takes
// "?" placeholders with its values beside it:
//   PItem::find("itemid = ? and puser_id = ?", {itemid, userId})
//
// Failures: a write that cannot run (no connection) or that SQLite refuses is
// logged, reported to the crash reporter (buglyLog) and reported to the
// caller: save() gives std::nullopt and the object keeps its stored mark as
// it was. A query that SQLite refuses, or a query without a connection,
// throws persistent::DbError after logging.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/libs/persistent/Connection.h"
#include "engine/CheckedCast.h"

namespace persistent {

enum class AttrType { Number, String };

struct AttrInfo {
  std::string name;
  AttrType type;
};

struct ClassOptions {
  std::string table_name;   // default: the class name, "." -> "_", lower-cased
  std::string primary_key;  // default: "id"
};

// A declared class: name, table, persistent attributes (primary key first)
// and the name of its connection once one was established.
struct ClassInfo {
  std::string name;
  std::string table;
  std::string primaryKey;
  std::vector<AttrInfo> attrs;
  std::optional<std::string> connectionName;

  int indexOf(std::string_view attribute) const;
};

ClassInfo declareClass(std::string_view name, const ClassOptions& options, std::vector<AttrInfo> attrs);

// One value per attribute of a class, in the class's order.
using Values = std::vector<std::optional<SqlValue>>;

// The layer's core, on value records.
Connection* classConnection(const ClassInfo& cls);  // nullptr and a log line when none
Connection* establishConnection(ClassInfo& cls, const std::string& name, const std::string& path);
int runWrite(const ClassInfo& cls, const std::string& sql, std::span<const SqlValue> binds);
std::optional<std::int64_t> nextKey(const ClassInfo& cls);  // nullopt when the query fails (logged)
// Inserts or updates; gives the key, or nullopt when the write failed. An
// update moves the texts out of `values`.
std::optional<std::int64_t> saveValues(const ClassInfo& cls, Values& values, bool& stored);
int deleteValues(const ClassInfo& cls, const Values& values);
void selectValues(const ClassInfo& cls, std::string_view sql, std::span<const SqlValue> binds,
                  const std::function<void(const Values&)>& onRow);
std::vector<nlohmann::json> executeSql(const ClassInfo& cls, std::string_view sql, std::span<const SqlValue> binds);
std::string selectAllSql(const ClassInfo& cls);
std::string selectWhereSql(const ClassInfo& cls, std::string_view condition);
nlohmann::json valuesToJson(const ClassInfo& cls, const Values& values);
[[noreturn]] void queryFailed(const ClassInfo& cls, const std::string& message);

template <class T>
struct Attr {
  const char* name;
  std::variant<std::optional<std::int64_t> T::*, std::optional<std::string> T::*> member;
};

template <class T>
class Persistent {
 public:
  // --- class operations ---
  static ClassInfo& classInfo() {
    static ClassInfo info = makeInfo();
    return info;
  }
  // Opens (or reuses) the named connection to the file (empty path: an
  // in-memory database) and gives it to the class; nullptr when it cannot open.
  static Connection* establish_connection(const std::string& name = "sqlite3", const std::string& path = {}) {
    return establishConnection(classInfo(), name, path);
  }
  static Connection* connection() { return classConnection(classInfo()); }

  // Every row.
  static std::vector<T> find() { return select(selectAllSql(classInfo()), {}); }
  // The row with that key.
  static std::optional<T> find(std::int64_t key) {
    std::vector<SqlValue> binds(1);
    binds[0].template emplace<std::int64_t>(key);
    auto rows = select(selectWhereSql(classInfo(), quoted(classInfo().primaryKey) + " = ?"), binds);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
  // The rows that satisfy the condition; its "?" take the values in order.
  static std::vector<T> find(std::string_view condition, std::vector<SqlValue> binds = {}) {
    return select(selectWhereSql(classInfo(), condition), binds);
  }
  static std::optional<T> findFirst(std::string_view condition, std::vector<SqlValue> binds = {}) {
    auto rows = find(condition, std::move(binds));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
  // The rows whose attribute equals the value; an absent value (or an
  // attribute the class does not have) fails the query.
  static std::vector<T> find_by(std::string_view attribute, const std::optional<SqlValue>& value) {
    const ClassInfo& cls = classInfo();
    if (!value || std::holds_alternative<std::monostate>(*value)) queryFailed(cls, "Cannot find without a value");
    if (cls.indexOf(attribute) < 0)
      queryFailed(cls, "No attribute " + std::string(attribute) + " in class " + cls.name);
    const std::vector<SqlValue> binds(1, *value);
    return select(selectWhereSql(cls, quoted(std::string(attribute)) + " = ?"), binds);
  }
  // Objects built from the rows of a whole query, each marked stored.
  static std::vector<T> find_by_sql(std::string_view sql, std::vector<SqlValue> binds = {}) {
    return select(sql, binds);
  }
  // Plain row records (column -> value; NULL columns left out).
  static std::vector<nlohmann::json> execute_sql(std::string_view sql, std::vector<SqlValue> binds = {}) {
    return executeSql(classInfo(), sql, binds);
  }
  // A new object from a record of values: each attribute takes the value
  // given, else its default. Throws std::invalid_argument for a key that is
  // not an attribute or a value of the wrong type.
  static T fromRecord(const nlohmann::json& record) {
    T obj;
    if (!record.is_object()) throw std::invalid_argument("record of values expected");
    for (auto it = record.begin(); it != record.end(); ++it) {
      const Attr<T>* attr = attrNamed(it.key());
      if (attr == nullptr) throw std::invalid_argument("no attribute " + it.key() + " in class " + T::kClassName);
      assignJson(obj, *attr, it.value());
    }
    return obj;
  }
  // New stored objects from a record or an array of records; nullopt when a
  // write fails.
  static std::optional<std::vector<T>> create(const nlohmann::json& records) {
    std::vector<T> made;
    const nlohmann::json list = records.is_array() ? records : nlohmann::json::array({records});
    for (const auto& record : list) {
      T obj = fromRecord(record);
      if (!obj.save()) return std::nullopt;
      made.push_back(std::move(obj));
    }
    return made;
  }

  // --- object operations ---
  // Inserts (key: `id` when set, else the largest key + 1) or updates the
  // row; absent attributes are not written. Then saves the pending owned
  // objects. Gives the key, or nullopt when a write failed.
  std::optional<std::int64_t> save() {
    Values values = valuesOf(self());
    const bool wasStored = stored_;
    std::optional<std::int64_t> key = saveValues(classInfo(), values, stored_);
    if (!key) return std::nullopt;
    if (!wasStored) assignValues(self(), values);
    while (!pending_.empty()) {
      if (!pending_.front()(*key)) return std::nullopt;
      pending_.erase(pending_.begin());
    }
    return key;
  }
  // Like save(), but a stored object writes only the attributes that differ
  // from `before`, the same row as it was read (nothing at all when none
  // does). Gives the key, or nullopt when a write failed.
  std::optional<std::int64_t> saveChanges(const T& before) {
    if (!stored_ || !pending_.empty()) return save();
    Values values;
    values.reserve(T::attributes().size());
    bool key = true;
    for (const Attr<T>& a : T::attributes()) {
      const bool changed = std::visit([&](auto member) { return self().*member != before.*member; }, a.member);
      if (key || changed) {
        values.push_back(valueOf(self(), a));
      } else {
        values.emplace_back();
      }
      key = false;
    }
    return saveValues(classInfo(), values, stored_);
  }
  // Deletes the object's row; gives the result code (0 = success). The
  // object keeps its stored mark.
  int delete_() { return deleteValues(classInfo(), valuesOf(self())); }
  bool isStored() const { return stored_; }
  // The value record: attribute -> value, absent attributes left out.
  nlohmann::json toJson() const {
    nlohmann::json record = nlohmann::json::object();
    for (const Attr<T>& a : T::attributes()) {
      std::visit(
          [&](auto member) {
            if (const auto& v = self().*member) record[a.name] = *v;
          },
          a.member);
    }
    return record;
  }

 protected:
  // Owned objects to save after this one (an owned collection's assignment);
  // each saver gets this object's key.
  void addPending(std::function<bool(std::int64_t ownerKey)> saver) { pending_.push_back(std::move(saver)); }

 private:
  static std::string quoted(const std::string& id) { return "\"" + id + "\""; }
  const T& self() const { return static_cast<const T&>(*this); }
  T& self() { return static_cast<T&>(*this); }

  static ClassInfo makeInfo() {
    std::vector<AttrInfo> attrs;
    for (const Attr<T>& a : T::attributes()) {
      attrs.push_back({a.name, a.member.index() == 0 ? AttrType::Number : AttrType::String});
    }
    ClassOptions options;
    if constexpr (requires { T::options(); }) options = T::options();
    return declareClass(T::kClassName, options, std::move(attrs));
  }
  static const Attr<T>* attrNamed(std::string_view name) {
    for (const Attr<T>& a : T::attributes()) {
      if (name == a.name) return &a;
    }
    return nullptr;
  }
  static void assignJson(T& obj, const Attr<T>& attr, const nlohmann::json& v) {
    if (const auto* num = std::get_if<0>(&attr.member)) {
      if (v.is_null()) {
        obj.*(*num) = std::nullopt;
      } else if (v.is_number_integer() || v.is_number_unsigned()) {
        obj.*(*num) = v.get<std::int64_t>();
      } else if (std::optional<std::int64_t> whole =
                     v.is_number_float() ? engine::checkedWhole<std::int64_t>(v.get<double>()) : std::nullopt) {
        obj.*(*num) = *whole;
      } else {
        throw std::invalid_argument(std::string("number expected for ") + attr.name + " (got " + v.type_name() + ")");
      }
    } else {
      auto str = std::get<1>(attr.member);
      if (v.is_null()) {
        obj.*str = std::nullopt;
      } else if (v.is_string()) {
        obj.*str = v.get<std::string>();
      } else {
        throw std::invalid_argument(std::string("string expected for ") + attr.name + " (got " + v.type_name() + ")");
      }
    }
  }
  static std::optional<SqlValue> valueOf(const T& obj, const Attr<T>& a) {
    return std::visit(
        [&](auto member) -> std::optional<SqlValue> {
          if (const auto& v = obj.*member) return SqlValue(*v);
          return std::nullopt;
        },
        a.member);
  }
  static Values valuesOf(const T& obj) {
    Values values;
    values.reserve(T::attributes().size());
    for (const Attr<T>& a : T::attributes()) values.push_back(valueOf(obj, a));
    return values;
  }
  // Sets the attributes that the record holds; the others keep their defaults.
  static void assignValues(T& obj, const Values& values) {
    std::size_t i = 0;
    for (const Attr<T>& a : T::attributes()) {
      const std::optional<SqlValue>& v = values[i++];
      if (!v) continue;
      if (const auto* num = std::get_if<0>(&a.member)) {
        if (const auto* n = std::get_if<std::int64_t>(&*v)) obj.*(*num) = *n;
      } else if (const auto* s = std::get_if<std::string>(&*v)) {
        obj.*std::get<1>(a.member) = *s;
      }
    }
  }
  static std::vector<T> select(std::string_view sql, const std::vector<SqlValue>& binds) {
    std::vector<T> out;
    selectValues(classInfo(), sql, binds, [&out](const Values& values) {
      T obj;
      assignValues(obj, values);
      obj.stored_ = true;
      out.push_back(std::move(obj));
    });
    return out;
  }

  bool stored_ = false;
  std::vector<std::function<bool(std::int64_t)>> pending_;
};

// The owner of an owned object: the first owner row whose key equals the
// foreign key, or nullopt.
template <class Owner>
std::optional<Owner> ownerByKey(const std::optional<std::int64_t>& key) {
  if (!key) return std::nullopt;
  return Owner::find(*key);
}

}  // namespace persistent
