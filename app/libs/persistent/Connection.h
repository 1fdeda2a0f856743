#pragma once

// One open SQLite connection of the persistent-object layer, and the
// process-wide registry of connections by name.
//
// Every statement goes through prepared statements with bound values; the
// prepared forms are kept per SQL text for the life of the connection.
// Opening sets the 200 ms busy time-out and the write-ahead log. A database
// file gets a DiskSync: when a commit's statement returns, its frames are
// queued for the log (every read of the process sees them; see
// DeferredLog.h), and they are in the log and on the disk once the sync
// thread has written and synced them. A process killed at any instant loses
// at most the commits still queued, and the file stays whole. Without one
// (in memory, encrypted, or with syncs kept on the writer) every commit is
// written and synced before its statement returns.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "app/libs/persistent/DiskSync.h"

namespace persistent {

// A value in a statement or a result: NULL, an integer, a real or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

inline SqlValue sqlText(std::string_view s) { return SqlValue(std::string(s)); }

// The binds of a query, added one by one. Prefer this to a braced list of
// SqlValue: g++ 12 takes such a list for one read before it is set, in
// optimised builds.
template <class... V>
std::vector<SqlValue> binds(V&&... values) {
  std::vector<SqlValue> out;
  out.reserve(sizeof...(values));
  (out.emplace_back(std::forward<V>(values)), ...);
  return out;
}

// A query that SQLite refused, or a query without a connection; carries the
// message that went to the log.
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Result code of a write that could not run because its class has no connection.
inline constexpr int kNoConnection = -1;

class Connection {
 public:
  struct Options {
    // Key the connection before any statement (the encrypted database).
    bool encrypted = false;
    std::string key;
  };

  // Opens (creating when missing) the file, or an in-memory database when
  // path is empty. Logs the reason and gives nullptr when the file cannot be
  // opened or is not a database.
  static std::unique_ptr<Connection> open(const std::string& path, const Options& options);
  // Why the last open failed (SQLite's words), empty after a good one.
  static const std::string& lastOpenError();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }
  const std::string& path() const { return path_; }

  // Runs one statement with bound values to its end; gives SQLite's primary
  // result code, 0 on success.
  int run(std::string_view sql, std::span<const SqlValue> binds = {});
  // Runs a query with bound values and hands every row to onRow; throws
  // DbError with SQLite's message when SQLite refuses it.
  void query(std::string_view sql, std::span<const SqlValue> binds, const std::function<void(sqlite3_stmt*)>& onRow);
  // Runs a batch of statements without values (the schema steps); stops at
  // the first that fails and gives its result code.
  int exec(const std::string& sql);
  // SQLite's message for the last failure on this connection.
  std::string lastError() const;

  // The thread that syncs this connection's commits, or nullptr when they
  // are synced as they commit.
  DiskSync* diskSync() const { return sync_.get(); }
  // Blocks until every commit so far is on the disk (at once when it is).
  void waitDurable() {
    if (sync_) sync_->waitDurable();
  }
  // True once after the sync thread failed to keep the commits on the disk.
  bool takeSyncFailure() { return sync_ && sync_->takeFailure(); }
  // Whether the sync thread has been through every commit so far (at once
  // true without one).
  bool syncCaughtUp() const { return !sync_ || sync_->caughtUp(); }
  // Whether the sync thread's last sync failed.
  bool syncFailing() const { return sync_ && sync_->failing(); }

  // Whether connections opened from now on sync on a thread of their own
  // (the default) or as they commit (benchmarks compare the two).
  static void setSyncOnThread(bool on);

  // Column value of the current row of a statement.
  static SqlValue column(sqlite3_stmt* stmt, int index);

 private:
  Connection(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  sqlite3_stmt* prepare(std::string_view sql, int* rc);
  int bind(sqlite3_stmt* stmt, std::span<const SqlValue> binds);

  static int onCommit(void* self, sqlite3*, const char*, int walPages);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::unique_ptr<DiskSync> sync_;
  // Looked up by the statement's text without copying it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
};

// The registry: connection name -> open connection. A connection stays open
// until closed here.
Connection* connectionNamed(const std::string& name);
// Opens the named connection unless it is open; gives it, or nullptr when it
// cannot be opened (logged). The key is used only where the database is
// encrypted (config::isSqliteEncrypted(), Android only).
Connection* openConnection(const std::string& name, const std::string& path);
// Closes one connection / every connection (the file stays).
void closeConnection(const std::string& name);
void closeAllConnections();

// A transaction on a connection (a savepoint, so they nest): rolled back
// unless commit() succeeds.
class Transaction {
 public:
  explicit Transaction(Connection* connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool active() const { return active_; }
  bool commit();

 private:
  void rollback();

  Connection* connection_;
  bool active_ = false;
};

}  // namespace persistent
