/*
 * Maps rows of SQLite tables to lists of optional values and back. A ClassInfo gives the table,
 * the key column and the attributes; slot i of a Values list belongs to attrs[i], and slot 0 holds
 * the key. Statements are built from that description with their values bound to ? marks, then run
 * on the connection found by the class's connection name. Reads throw DbError when they fail,
 * while saves and deletes log and hand back a code or an empty optional. A class needs
 * establishConnection before its first query.
 */
#include "app/libs/persistent/Persistent.h"

#include <algorithm>
#include <cctype>

#include "app/libs/bugly/Bugly.h"
#include "app/utilities/qvLog.h"

namespace persistent {

namespace {

// Doubling an inner quote keeps it from ending the identifier: a"b becomes "a""b".
std::string sqlName(std::string_view id) {
  std::string out;
  out.reserve(id.size() + 2);
  out += '"';
  for (char c : id) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// The match is exact, case included, and the first of two equal names wins. The -1 makes
// selectValues skip that column.
int ClassInfo::indexOf(std::string_view attribute) const {
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    if (attrs[i].name == attribute) return static_cast<int>(i);
  }
  return -1;
}

// The table name has its dots replaced and is lowercased, so Game.Item gives game_item; a
// table_name from the options goes through the same steps. The attribute of the key has to come
// first in attrs, because an insert names its key column from attrs[0] while updates and deletes
// use primaryKey.
ClassInfo declareClass(std::string_view name, const ClassOptions& options, std::vector<AttrInfo> attrs) {
  ClassInfo cls;
  cls.name = std::string(name);
  std::string table = options.table_name.empty() ? cls.name : options.table_name;
  std::replace(table.begin(), table.end(), '.', '_');
  std::transform(table.begin(), table.end(), table.begin(), [](unsigned char c) { return std::tolower(c); });
  cls.table = table;
  cls.primaryKey = options.primary_key.empty() ? "id" : options.primary_key;
  cls.attrs = std::move(attrs);
  return cls;
}

Connection* classConnection(const ClassInfo& cls) {
  Connection* c = cls.connectionName ? connectionNamed(*cls.connectionName) : nullptr;
  if (c == nullptr) qv::log::error("No connection for class " + cls.name);
  return c;
}

// The name is set before the opening is tried, so the class keeps it whatever openConnection
// returns.
Connection* establishConnection(ClassInfo& cls, const std::string& name, const std::string& path) {
  cls.connectionName = name;
  return openConnection(name, path);
}

int runWrite(const ClassInfo& cls, const std::string& sql, std::span<const SqlValue> binds) {
  Connection* c = classConnection(cls);
  if (c == nullptr) {
    buglyLog(1, "coat-persistent-exe-noconn", sql);
    qv::log::error("coat-persistent-exe-noconn", sql);
    return kNoConnection;
  }
  const int rc = c->run(sql, binds);
  if (rc != 0) {
    qv::log::error("ErrorCode:" + std::to_string(rc), c->lastError());
    const std::string text = sql + "," + std::to_string(rc);
    buglyLog(1, "coat-persistent-exe-exec", text);
    qv::log::error("coat-persistent-exe-exec", text);
  }
  return rc;
}

[[noreturn]] void queryFailed(const ClassInfo& cls, const std::string& message) {
  qv::log::error(cls.name + " - query failed", message);
  throw DbError(message);
}

// One Values buffer serves every row, so onRow must copy what it wants to keep after it returns. A
// DbError thrown by onRow itself is also logged as a failed query and thrown again with its
// message.
void selectValues(const ClassInfo& cls, std::string_view sql, std::span<const SqlValue> binds,
                  const std::function<void(const Values&)>& onRow) {
  Connection* c = classConnection(cls);
  if (c == nullptr) throw DbError("No connection for class " + cls.name);
  std::vector<int> attrOfColumn;
  Values values(cls.attrs.size());
  try {
    c->query(sql, binds, [&](sqlite3_stmt* stmt) {
      // The column map is built once, on the first row, since the table's column order may differ
      // from that of attrs.
      if (attrOfColumn.empty()) {
        const int columns = sqlite3_column_count(stmt);
        attrOfColumn.assign(static_cast<std::size_t>(columns), -1);
        for (int i = 0; i < columns; ++i)
          attrOfColumn[static_cast<std::size_t>(i)] = cls.indexOf(sqlite3_column_name(stmt, i));
      }
      // Without this reset, a NULL column would show the value of the row before.
      std::fill(values.begin(), values.end(), std::nullopt);
      for (std::size_t col = 0; col < attrOfColumn.size(); ++col) {
        const int a = attrOfColumn[col];
        const int i = static_cast<int>(col);
        if (a < 0 || sqlite3_column_type(stmt, i) == SQLITE_NULL) continue;
        if (cls.attrs[static_cast<std::size_t>(a)].type == AttrType::Number) {
          values[static_cast<std::size_t>(a)] = SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
        } else {
          // The text is fetched before its byte count, because the fetch may convert the value and
          // change its length. Using the count keeps text with zero bytes inside it whole.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          values[static_cast<std::size_t>(a)] =
              SqlValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
        }
      }
      onRow(values);
    });
  } catch (const DbError& e) {
    queryFailed(cls, e.what());
  }
}

// Each row becomes an object keyed by column name; of two columns with one name the later value
// stays, so such columns need an alias. No rows gives an empty list.
std::vector<nlohmann::json> executeSql(const ClassInfo& cls, std::string_view sql, std::span<const SqlValue> binds) {
  Connection* c = classConnection(cls);
  if (c == nullptr) throw DbError("No connection for class " + cls.name);
  std::vector<nlohmann::json> rows;
  try {
    c->query(sql, binds, [&](sqlite3_stmt* stmt) {
      nlohmann::json row = nlohmann::json::object();
      const int columns = sqlite3_column_count(stmt);
      for (int i = 0; i < columns; ++i) {
        SqlValue v = Connection::column(stmt, i);
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
          row[sqlite3_column_name(stmt, i)] = *n;
        } else if (const auto* d = std::get_if<double>(&v)) {
          row[sqlite3_column_name(stmt, i)] = *d;
        } else if (const auto* s = std::get_if<std::string>(&v)) {
          row[sqlite3_column_name(stmt, i)] = *s;
        }
      }
      rows.push_back(std::move(row));
    });
  } catch (const DbError& e) {
    queryFailed(cls, e.what());
  }
  return rows;
}

std::string selectAllSql(const ClassInfo& cls) { return "SELECT * FROM " + sqlName(cls.table); }

// The condition goes in as written, so names inside it need their own quoting.
std::string selectWhereSql(const ClassInfo& cls, std::string_view condition) {
  return "SELECT * FROM " + sqlName(cls.table) + " WHERE " + std::string(condition);
}

// On an empty table max() still yields one row, holding NULL, which reads as 0 and makes the first
// key 1; a largest key of 41 gives 42. The number is not reserved, and deleting the row with the
// highest key frees it for reuse.
std::optional<std::int64_t> nextKey(const ClassInfo& cls) {
  Connection* c = classConnection(cls);
  if (c == nullptr) return std::nullopt;
  std::int64_t largest = 0;
  try {
    c->query("SELECT max(" + sqlName(cls.primaryKey) + ") AS id FROM " + sqlName(cls.table), {},
             [&](sqlite3_stmt* stmt) { largest = sqlite3_column_int64(stmt, 0); });
  } catch (const DbError& e) {
    qv::log::error(cls.name + " - cannot find the next key", e.what());
    return std::nullopt;
  }
  return largest + 1;
}

// Unset slots are left out of the statement: an update keeps those columns as they are, and an
// insert leaves them to the table's defaults. With only level set beside key 7, the update is SET
// "level" = ? WHERE "id" = ?, bound to the level and then 7. The key must be an integer, or
// std::get throws.
std::optional<std::int64_t> saveValues(const ClassInfo& cls, Values& values, bool& stored) {
  std::string sql;
  std::vector<SqlValue> binds;
  binds.reserve(values.size());
  if (stored) {
    if (!values[0]) {
      qv::log::error(cls.name + " - a stored object without a key");
      return std::nullopt;
    }
    sql = "UPDATE " + sqlName(cls.table) + " SET ";
    bool first = true;
    for (std::size_t i = 1; i < values.size(); ++i) {
      if (!values[i]) continue;
      if (!first) sql += ", ";
      first = false;
      sql += sqlName(cls.attrs[i].name) + " = ?";
      binds.push_back(std::move(*values[i]));  // an update does not read its values again
    }
    if (first) return std::get<std::int64_t>(*values[0]);  // nothing to write
    sql += " WHERE " + sqlName(cls.primaryKey) + " = ?";
    binds.push_back(*values[0]);
    if (runWrite(cls, sql, binds) != 0) return std::nullopt;
    return std::get<std::int64_t>(*values[0]);
  }

  std::optional<SqlValue> key = values[0];
  if (!key) {
    std::optional<std::int64_t> next = nextKey(cls);
    if (!next) return std::nullopt;
    key = SqlValue(*next);
  }
  sql = "INSERT INTO " + sqlName(cls.table) + " (" + sqlName(cls.attrs[0].name);
  std::string marks = "?";
  binds.push_back(*key);
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (!values[i]) continue;
    sql += ", " + sqlName(cls.attrs[i].name);
    marks += ", ?";
    binds.push_back(*values[i]);
  }
  sql += ") VALUES (" + marks + ")";
  if (runWrite(cls, sql, binds) != 0) return std::nullopt;
  // The key and the flag change only after the insert succeeded, so a failed object stays new and
  // a later save inserts it again.
  values[0] = key;
  stored = true;
  return std::get<std::int64_t>(*key);
}

int deleteValues(const ClassInfo& cls, const Values& values) {
  if (!values[0]) {
    qv::log::error(cls.name + " - cannot delete an object without a key");
    return SQLITE_MISUSE;
  }
  // The span below points at this local, which lives until the write has returned.
  const SqlValue key = *values[0];
  return runWrite(cls, "DELETE FROM " + sqlName(cls.table) + " WHERE " + sqlName(cls.primaryKey) + " = ?",
                  std::span<const SqlValue>(&key, 1));
}

nlohmann::json valuesToJson(const ClassInfo& cls, const Values& values) {
  nlohmann::json record = nlohmann::json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // An unset value leaves its name out of the record instead of writing a null.
    if (!values[i]) continue;
    if (const auto* n = std::get_if<std::int64_t>(&*values[i])) {
      record[cls.attrs[i].name] = *n;
    } else if (const auto* s = std::get_if<std::string>(&*values[i])) {
      record[cls.attrs[i].name] = *s;
    }
  }
  return record;
}

}  // namespace persistent
