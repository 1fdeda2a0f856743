#include "app/libs/persistent/DiskSync.h"

#include "app/libs/persistent/DeferredLog.h"
#include "app/utilities/qvLog.h"

namespace persistent {

namespace {

// SQLite's own threshold for an automatic checkpoint.
constexpr int kCheckpointPages = 1000;

}  // namespace

std::unique_ptr<DiskSync> DiskSync::start(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, deferredlog::syncFace()) != SQLITE_OK) {
    qv::log::error("sqlite3 - cannot open the syncing connection", path, db ? sqlite3_errmsg(db) : "");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 200);
  // Its checkpoints sync the log before they copy it and the file after.
  // The read opens the log, whose file object the syncs go through.
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    qv::log::error("sqlite3 - cannot read through the syncing connection", path, sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<DiskSync> sync(new DiskSync(db));
  if (sync->syncLog() != SQLITE_OK) {
    sqlite3_close(db);
    sync->db_ = nullptr;
    return nullptr;
  }
  sync->thread_ = std::thread([raw = sync.get()] { raw->loop(); });
  return sync;
}

DiskSync::~DiskSync() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_.notify_all();
    thread_.join();
  }
  if (db_) sqlite3_close(db_);
}

int DiskSync::syncLog() {
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
      log->pMethods == nullptr)
    return SQLITE_ERROR;
  return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

void DiskSync::committed(int walPages) {
  {
    std::lock_guard lock(mutex_);
    ++committed_;
    walPages_ = walPages;
  }
  work_.notify_one();
}

void DiskSync::waitDurable() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = committed_;
  settled_.wait(lock, [&] { return tried_ >= target; });
}

std::uint64_t DiskSync::committedCount() const {
  std::lock_guard lock(mutex_);
  return committed_;
}

std::uint64_t DiskSync::durableCount() const {
  std::lock_guard lock(mutex_);
  return durable_;
}

bool DiskSync::caughtUp() const {
  std::lock_guard lock(mutex_);
  return tried_ >= committed_;
}

bool DiskSync::failing() const {
  std::lock_guard lock(mutex_);
  return durable_ < tried_;
}

bool DiskSync::takeFailure() {
  std::lock_guard lock(mutex_);
  const bool failed = failed_;
  // Logged here, on the writer's thread: the log is not the sync thread's.
  if (failed) qv::log::error("sqlite3 - the write-ahead log could not be synced", failedCode_);
  failed_ = false;
  return failed;
}

void DiskSync::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || committed_ > tried_; });
    if (committed_ == tried_) return;  // stopping, nothing left to sync
    const std::uint64_t target = committed_;
    const int pages = walPages_;
    lock.unlock();
    const int rc = syncLog();
    if (rc == SQLITE_OK && pages >= kCheckpointPages) {
      // Passive: the writer goes on meanwhile; a checkpoint that cannot
      // finish now is tried again after a later commit.
      sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
    tried_ = target;
    if (rc == SQLITE_OK) {
      durable_ = target;
    } else {
      failed_ = true;
      failedCode_ = rc;
    }
    settled_.notify_all();
  }
}

}  // namespace persistent
