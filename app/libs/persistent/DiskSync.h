#pragma once

// Makes the commits of one database connection durable on a thread of its
// own, so that a commit costs the writer a copy in memory and never a write
// to the disk or the wait for it.
//
// The writer's connection runs with synchronous=NORMAL, without automatic
// checkpoints and on the deferred log's writer face: a commit queues its
// frames for the write-ahead log and returns. Its wal hook tells this
// object; the thread then, through a connection of its own on the sync
// face, writes the queued frames to the log and syncs it (every commit up to
// that moment is on the disk when the sync returns; commits that arrive
// meanwhile share the next one) and, once the log has grown past a
// threshold, checkpoints it without blocking the writer. A process killed or
// a power cut at any instant loses at most what was committed since the last
// sync returned. A writer that must not run more than one step ahead of the
// disk calls waitDurable() before its next step.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace persistent {

class DiskSync {
 public:
  // Opens the syncing connection on the database file (already in WAL mode)
  // and starts the thread; nullptr when the log cannot be reached that way.
  static std::unique_ptr<DiskSync> start(const std::string& path);
  // Syncs what was committed, then stops the thread and closes its connection.
  ~DiskSync();
  DiskSync(const DiskSync&) = delete;
  DiskSync& operator=(const DiskSync&) = delete;

  // The writer committed; walPages is the log's length in pages after it.
  void committed(int walPages);
  // Blocks until every commit made so far has been synced (or its sync
  // failed). Returns at once when the thread has caught up.
  void waitDurable();
  // Commits counted, and how many of them a finished sync covers.
  std::uint64_t committedCount() const;
  std::uint64_t durableCount() const;
  // True once for each run of failed syncs (the disk refused to write or
  // keep the log); the writer tells the player.
  bool takeFailure();
  // Whether every commit counted has been through a sync (good or not).
  bool caughtUp() const;
  // Whether the last sync that finished failed (the log's queued frames wait
  // for the next one).
  bool failing() const;

 private:
  explicit DiskSync(sqlite3* db) : db_(db) {}
  void loop();
  int syncLog();

  sqlite3* db_;
  mutable std::mutex mutex_;
  std::condition_variable work_, settled_;
  std::uint64_t committed_ = 0;  // commits counted
  std::uint64_t tried_ = 0;      // commits a finished sync attempt covered
  std::uint64_t durable_ = 0;    // commits a good sync covered
  int walPages_ = 0;
  bool stop_ = false;
  bool failed_ = false;
  int failedCode_ = SQLITE_OK;
  std::thread thread_;
};

}  // namespace persistent
