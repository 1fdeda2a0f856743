#include "app/libs/persistent/Connection.h"

#include <map>

#include "app/config.h"
#include "app/libs/persistent/DeferredLog.h"
#include "app/utilities/qvLog.h"

namespace persistent {

namespace {

struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string& openError() {
  static std::string text;
  return text;
}

bool gSyncOnThread = true;

std::map<std::string, std::unique_ptr<Connection>>& registry() {
  static std::map<std::string, std::unique_ptr<Connection>> connections;
  return connections;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& path, const Options& options) {
  sqlite3* db = nullptr;
  const std::string target = path.empty() ? ":memory:" : path;
  openError().clear();
  // A file that will sync on a thread of its own also has its log written
  // there: the writer's commits only queue their frames.
  const bool syncOnThread = gSyncOnThread && !path.empty() && !options.encrypted;
  int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           syncOnThread ? deferredlog::writerFace() : nullptr);
  if (rc != SQLITE_OK) {
    openError() = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    qv::log::error("sqlite3 - cannot open database", target, openError());
    sqlite3_close(db);
    return nullptr;
  }
  if (options.encrypted) {
    qv::log::info("sqlite3 encryption enabled");
#ifdef SQLITE_HAS_CODEC
    rc = sqlite3_key(db, options.key.data(), static_cast<int>(options.key.size()));
    if (rc != SQLITE_OK) {
      qv::log::error("sqlite3 - cannot key the database", target, sqlite3_errmsg(db));
      sqlite3_close(db);
      return nullptr;
    }
#else
    // This build links plain SQLite: refuse rather than write the player's
    // data unencrypted where it must be encrypted.
    openError() = "this build has no encrypted database";
    qv::log::error("sqlite3 - this build has no encrypted database", target);
    sqlite3_close(db);
    return nullptr;
#endif
  }
  sqlite3_busy_timeout(db, 200);
  sqlite3_extended_result_codes(db, 0);
  std::unique_ptr<Connection> connection(new Connection(db, path));
  // The first statement reads the file: a file that is not a database (or a
  // database opened with the wrong key) fails here.
  rc = connection->exec("PRAGMA journal_mode=WAL");
  if (rc != SQLITE_OK) {
    openError() = connection->lastError();
    qv::log::error("sqlite3 - cannot open database", target, openError());
    return nullptr;
  }
  // A file (or folder) that only reads would take every write of the
  // player's data and drop it: refuse it at the start.
  if (sqlite3_db_readonly(db, "main") == 1) {
    openError() = "the database file is read-only";
    qv::log::error("sqlite3 - cannot open database", target, openError());
    return nullptr;
  }
  if (syncOnThread) {
    // The log is synced by the sync thread, never inside a commit; the
    // checkpoints are the sync thread's too (the hook replaces SQLite's
    // automatic ones).
    connection->exec("PRAGMA synchronous=NORMAL");
    connection->sync_ = DiskSync::start(target);
    if (connection->sync_) sqlite3_wal_hook(db, &Connection::onCommit, connection.get());
  }
  if (!connection->sync_) connection->exec("PRAGMA synchronous=FULL");
  return connection;
}

int Connection::onCommit(void* self, sqlite3*, const char*, int walPages) {
  static_cast<Connection*>(self)->sync_->committed(walPages);
  return SQLITE_OK;
}

void Connection::setSyncOnThread(bool on) { gSyncOnThread = on; }

const std::string& Connection::lastOpenError() { return openError(); }

Connection::~Connection() {
  // The last commits reach the disk before the connection closes.
  sync_.reset();
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

sqlite3_stmt* Connection::prepare(std::string_view sql, int* rc) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    *rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (*rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  if (stmt == nullptr) {  // only blanks or a comment
    *rc = SQLITE_MISUSE;
    return nullptr;
  }
  statements_.emplace(std::string(sql), stmt);
  return stmt;
}

int Connection::bind(sqlite3_stmt* stmt, std::span<const SqlValue> binds) {
  if (static_cast<int>(binds.size()) != sqlite3_bind_parameter_count(stmt)) return SQLITE_RANGE;
  int index = 1;
  for (const SqlValue& v : binds) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) {
      rc = sqlite3_bind_null(stmt, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(stmt, index, *d);
    } else {
      const std::string& s = std::get<std::string>(v);
      // The values outlive the statement's run, and the run clears its
      // bindings before it returns: SQLite need not copy the text.
      rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) return rc;
    ++index;
  }
  return SQLITE_OK;
}

int Connection::run(std::string_view sql, std::span<const SqlValue> binds) {
  int rc = SQLITE_OK;
  sqlite3_stmt* stmt = prepare(sql, &rc);
  if (stmt == nullptr) return rc & 0xff;
  StatementReset reset{stmt};
  rc = bind(stmt, binds);
  if (rc != SQLITE_OK) return rc & 0xff;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
  return rc == SQLITE_DONE ? SQLITE_OK : (rc & 0xff);
}

void Connection::query(std::string_view sql, std::span<const SqlValue> binds,
                       const std::function<void(sqlite3_stmt*)>& onRow) {
  int rc = SQLITE_OK;
  sqlite3_stmt* stmt = prepare(sql, &rc);
  if (stmt == nullptr) throw DbError(lastError());
  StatementReset reset{stmt};
  rc = bind(stmt, binds);
  if (rc == SQLITE_RANGE) throw DbError("wrong number of values for the query: " + std::string(sql));
  if (rc != SQLITE_OK) throw DbError(lastError());
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
  if (rc != SQLITE_DONE) throw DbError(lastError());
}

int Connection::exec(const std::string& sql) {
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) & 0xff;
}

std::string Connection::lastError() const { return sqlite3_errmsg(db_); }

SqlValue Connection::column(sqlite3_stmt* stmt, int index) {
  switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, index);
    case SQLITE_NULL: return std::monostate{};
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
      return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, index)));
    }
  }
}

Connection* connectionNamed(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.get();
}

Connection* openConnection(const std::string& name, const std::string& path) {
  if (Connection* open = connectionNamed(name)) return open;
  Connection::Options options;
  options.encrypted = config::isSqliteEncrypted();
  if (options.encrypted) options.key = config::sqliteEncryptKey();
  std::unique_ptr<Connection> connection = Connection::open(path, options);
  if (!connection) return nullptr;
  Connection* raw = connection.get();
  registry()[name] = std::move(connection);
  return raw;
}

void closeConnection(const std::string& name) { registry().erase(name); }

void closeAllConnections() { registry().clear(); }

// The savepoint statements are prepared once per connection, as every other
// statement: a save of one game step is mostly these and one UPDATE.
Transaction::Transaction(Connection* connection) : connection_(connection) {
  if (connection_ == nullptr) return;
  active_ = connection_->run("SAVEPOINT palace_tx") == SQLITE_OK;
}

Transaction::~Transaction() {
  if (!active_) return;
  rollback();
}

bool Transaction::commit() {
  if (!active_) return false;
  active_ = false;
  if (connection_->run("RELEASE palace_tx") == SQLITE_OK) return true;
  rollback();
  return false;
}

void Transaction::rollback() {
  connection_->run("ROLLBACK TO palace_tx");
  connection_->run("RELEASE palace_tx");
}

}  // namespace persistent
