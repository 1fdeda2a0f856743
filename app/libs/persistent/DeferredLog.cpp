#include "app/libs/persistent/DeferredLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace persistent::deferredlog {

namespace {

// One queued write to the log, or a barrier: the writes before it are
// synced before any after it is written.
struct Entry {
  sqlite3_int64 offset = 0;
  std::string data;
  bool barrier = false;
  int syncFlags = 0;
};

// What the writer has written to one log and the disk does not hold yet.
struct Queue {
  std::mutex mutex;     // entries, end, syncers, frontInFlight
  std::mutex flushing;  // one writer of the queue at a time
  std::deque<Entry> entries;
  std::size_t bytes = 0;  // the bytes queued
  sqlite3_int64 end = 0;  // the furthest byte a queued write reaches
  int syncers = 0;        // sync-face files open on the log
  int files = 0;          // files of either face open on it (the registry's lock)
  bool frontInFlight = false;
};

std::mutex gRegistryMutex;
// Never destroyed: a connection closed by a static destructor at exit still
// finds it.
std::map<std::string, std::shared_ptr<Queue>>& registry() {
  static auto* queues = new std::map<std::string, std::shared_ptr<Queue>>();
  return *queues;
}

std::shared_ptr<Queue> acquire(const std::string& path) {
  std::lock_guard lock(gRegistryMutex);
  std::shared_ptr<Queue>& queue = registry()[path];
  if (!queue) queue = std::make_shared<Queue>();
  ++queue->files;
  return queue;
}

void release(const std::string& path, const std::shared_ptr<Queue>& queue) {
  std::lock_guard lock(gRegistryMutex);
  if (--queue->files > 0) return;
  std::lock_guard entries(queue->mutex);
  if (queue->entries.empty()) registry().erase(path);
}

sqlite3_vfs gWriter{};
sqlite3_vfs gSync{};

// One open file: the system's file behind it and, for a log, its queue.
struct LogFile {
  sqlite3_file base;
  sqlite3_file* real = nullptr;
  std::shared_ptr<Queue> queue;
  std::string path;
  bool syncer = false;
};

LogFile& self(sqlite3_file* f) { return *reinterpret_cast<LogFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f).real; }
sqlite3_vfs* beneath() { return sqlite3_vfs_find(nullptr); }

// Writes the queue to the log through this file, in order, barriers synced
// (nothing for a file that is not a log). A refused write stays at the
// queue's head for the next try.
int flush(LogFile& f) {
  if (!f.queue) return SQLITE_OK;
  Queue& q = *f.queue;
  std::lock_guard flushing(q.flushing);
  for (;;) {
    Entry* head = nullptr;
    {
      std::lock_guard lock(q.mutex);
      if (q.entries.empty()) {
        q.end = 0;
        return SQLITE_OK;
      }
      head = &q.entries.front();
      q.frontInFlight = true;
    }
    // The head stays where it is while in flight: only this flusher pops,
    // and the writer's appends never move a deque's elements.
    const int rc = head->barrier ? f.real->pMethods->xSync(f.real, head->syncFlags)
                                 : f.real->pMethods->xWrite(f.real, head->data.data(),
                                                            static_cast<int>(head->data.size()), head->offset);
    std::lock_guard lock(q.mutex);
    q.frontInFlight = false;
    if (rc != SQLITE_OK) return rc;
    q.bytes -= head->data.size();
    q.entries.pop_front();
  }
}

// The most one queued write carries: the system's file layer writes less
// than 128 KiB per call.
constexpr std::size_t kMostPerWrite = 64 * 1024;

// The most the queue holds: a larger commit (a fresh install, a cloud
// archive's merge; never a game's step) writes its rest itself, in order
// after the queue, so the queue's memory stays small.
constexpr std::size_t kMostQueued = 128 * 1024;

// Whether the back entry may change: there is one, and no flusher holds it.
bool backOpen(const Queue& q) { return !q.entries.empty() && !(q.entries.size() == 1 && q.frontInFlight); }

// The back entry takes a write that continues it, unless a flusher holds it
// or it is full.
bool appendable(const Queue& q, sqlite3_int64 offset, int n) {
  if (!backOpen(q)) return false;
  const Entry& back = q.entries.back();
  return !back.barrier && back.offset + static_cast<sqlite3_int64>(back.data.size()) == offset &&
         back.data.size() + static_cast<std::size_t>(n) <= kMostPerWrite;
}

// --- the file's methods ------------------------------------------------------------

int xClose(sqlite3_file* file) {
  LogFile& f = self(file);
  int rc = SQLITE_OK;
  if (f.queue) {
    bool last = false;
    {
      std::lock_guard lock(f.queue->mutex);
      if (f.syncer) --f.queue->syncers;
      last = f.queue->syncers == 0;
    }
    // With no sync thread left, what is queued is written now.
    if (last) rc = flush(f);
  }
  if (f.real->pMethods) {
    const int closed = f.real->pMethods->xClose(f.real);
    if (rc == SQLITE_OK) rc = closed;
  }
  sqlite3_free(f.real);
  if (f.queue) release(f.path, f.queue);
  f.~LogFile();
  return rc;
}

int xRead(sqlite3_file* file, void* buf, int n, sqlite3_int64 offset) {
  LogFile& f = self(file);
  if (!f.queue) return f.real->pMethods->xRead(f.real, buf, n, offset);
  Queue& q = *f.queue;
  // Held over the read: a write leaves the queue only once it is in the
  // file, so the file and the queue together always hold every write.
  std::lock_guard lock(q.mutex);
  int rc = f.real->pMethods->xRead(f.real, buf, n, offset);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  const sqlite3_int64 until = offset + n;
  for (const Entry& e : q.entries) {
    if (e.barrier) continue;
    const sqlite3_int64 from = std::max(offset, e.offset);
    const sqlite3_int64 to = std::min(until, e.offset + static_cast<sqlite3_int64>(e.data.size()));
    if (from < to)
      std::memcpy(static_cast<char*>(buf) + (from - offset), e.data.data() + (from - e.offset),
                  static_cast<std::size_t>(to - from));
  }
  if (rc == SQLITE_IOERR_SHORT_READ && !q.entries.empty() && until <= q.end) rc = SQLITE_OK;
  return rc;
}

int xWrite(sqlite3_file* file, const void* buf, int n, sqlite3_int64 offset) {
  LogFile& f = self(file);
  if (f.queue && !f.syncer) {
    Queue& q = *f.queue;
    std::lock_guard lock(q.mutex);
    if (q.syncers > 0 && q.bytes + static_cast<std::size_t>(n) <= kMostQueued) {
      const char* bytes = static_cast<const char*>(buf);
      if (appendable(q, offset, n)) {
        q.entries.back().data.append(bytes, static_cast<std::size_t>(n));
      } else {
        q.entries.push_back(Entry{offset, std::string(bytes, static_cast<std::size_t>(n))});
      }
      q.bytes += static_cast<std::size_t>(n);
      q.end = std::max(q.end, offset + n);
      return SQLITE_OK;
    }
  }
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return f.real->pMethods->xWrite(f.real, buf, n, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
  LogFile& f = self(file);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return f.real->pMethods->xTruncate(f.real, size);
}

int xSync(sqlite3_file* file, int flags) {
  LogFile& f = self(file);
  if (f.queue && !f.syncer) {
    Queue& q = *f.queue;
    std::lock_guard lock(q.mutex);
    if (q.syncers > 0) {
      if (backOpen(q) && q.entries.back().barrier) {
        q.entries.back().syncFlags |= flags;
      } else {
        Entry barrier;
        barrier.barrier = true;
        barrier.syncFlags = flags;
        q.entries.push_back(std::move(barrier));
      }
      return SQLITE_OK;
    }
  }
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return f.real->pMethods->xSync(f.real, flags);
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
  LogFile& f = self(file);
  if (!f.queue) return f.real->pMethods->xFileSize(f.real, size);
  std::lock_guard lock(f.queue->mutex);
  const int rc = f.real->pMethods->xFileSize(f.real, size);
  if (rc == SQLITE_OK && !f.queue->entries.empty()) *size = std::max(*size, f.queue->end);
  return rc;
}

int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
  if (real(f)->pMethods->iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return real(f)->pMethods->xFetch(real(f), offset, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  if (real(f)->pMethods->iVersion < 3) return SQLITE_OK;
  return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// --- the file layer's methods -----------------------------------------------------

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* system = beneath();
  auto* f = new (file) LogFile{};
  f->base.pMethods = nullptr;
  f->real = static_cast<sqlite3_file*>(sqlite3_malloc(system->szOsFile));
  if (f->real == nullptr) {
    f->~LogFile();
    return SQLITE_NOMEM;
  }
  std::memset(f->real, 0, static_cast<std::size_t>(system->szOsFile));
  const int rc = system->xOpen(system, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    sqlite3_free(f->real);
    f->~LogFile();
    return rc;
  }
  if ((flags & SQLITE_OPEN_WAL) != 0 && name != nullptr) {
    f->path = name;
    f->queue = acquire(f->path);
    f->syncer = vfs == &gSync;
    if (f->syncer) {
      std::lock_guard lock(f->queue->mutex);
      ++f->queue->syncers;
    }
  }
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  {
    // A deleted log's queued writes have nowhere to go.
    std::lock_guard lock(gRegistryMutex);
    if (auto it = registry().find(name); it != registry().end()) {
      Queue& q = *it->second;
      std::lock_guard entries(q.mutex);
      q.entries.erase(q.entries.begin() + (q.frontInFlight ? 1 : 0), q.entries.end());
      q.bytes = q.entries.empty() ? 0 : q.entries.front().data.size();
    }
  }
  return beneath()->xDelete(beneath(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return beneath()->xAccess(beneath(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return beneath()->xFullPathname(beneath(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return beneath()->xDlOpen(beneath(), name); }
void xDlError(sqlite3_vfs*, int n, char* out) { beneath()->xDlError(beneath(), n, out); }
void (*xDlSym(sqlite3_vfs*, void* lib, const char* symbol))(void) { return beneath()->xDlSym(beneath(), lib, symbol); }
void xDlClose(sqlite3_vfs*, void* lib) { beneath()->xDlClose(beneath(), lib); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return beneath()->xRandomness(beneath(), n, out); }
int xSleep(sqlite3_vfs*, int micros) { return beneath()->xSleep(beneath(), micros); }
int xCurrentTime(sqlite3_vfs*, double* out) { return beneath()->xCurrentTime(beneath(), out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return beneath()->xGetLastError(beneath(), n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  sqlite3_vfs* system = beneath();
  if (system->iVersion >= 2 && system->xCurrentTimeInt64) return system->xCurrentTimeInt64(system, out);
  double days = 0;
  const int rc = system->xCurrentTime(system, &days);
  *out = static_cast<sqlite3_int64>(days * 86400000.0);
  return rc;
}

void registerFaces() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* system = beneath();
    for (sqlite3_vfs* face : {&gWriter, &gSync}) {
      face->iVersion = 2;
      face->szOsFile = static_cast<int>(sizeof(LogFile));
      face->mxPathname = system->mxPathname;
      face->zName = face == &gWriter ? "palace-log-writer" : "palace-log-sync";
      face->xOpen = xOpen;
      face->xDelete = xDelete;
      face->xAccess = xAccess;
      face->xFullPathname = xFullPathname;
      face->xDlOpen = xDlOpen;
      face->xDlError = xDlError;
      face->xDlSym = xDlSym;
      face->xDlClose = xDlClose;
      face->xRandomness = xRandomness;
      face->xSleep = xSleep;
      face->xCurrentTime = xCurrentTime;
      face->xGetLastError = xGetLastError;
      face->xCurrentTimeInt64 = xCurrentTimeInt64;
      sqlite3_vfs_register(face, 0);
    }
  });
}

}  // namespace

const char* writerFace() {
  registerFaces();
  return gWriter.zName;
}

const char* syncFace() {
  registerFaces();
  return gSync.zName;
}

std::size_t queuedBytes(const char* logPath) {
  std::lock_guard lock(gRegistryMutex);
  auto it = registry().find(logPath);
  if (it == registry().end()) return 0;
  std::lock_guard entries(it->second->mutex);
  return it->second->bytes;
}

}  // namespace persistent::deferredlog
