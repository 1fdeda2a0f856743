#include "CrashDisk.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace crashdisk {
namespace {

constexpr std::size_t kSector = 512;

// A write or a truncation since the file's last sync.
struct Op {
  bool truncate = false;
  sqlite3_int64 offset = 0;  // the new size of a truncation
  std::string data;
};

struct Shadow {
  std::string durable;
  std::vector<Op> pending;
};

std::recursive_mutex gMutex;
std::map<std::string, Shadow> gFiles;  // by full path
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
std::mt19937 gChance;
int gMaxGap = 0, gUntilCut = 0;
std::function<void(const Image&)> gOnCut;

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // the system's file, right behind this record
  Shadow* shadow;      // null for the files a power cut does not keep
};

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return file(f)->real; }

void place(std::string& content, sqlite3_int64 offset, const std::string& data) {
  const auto at = static_cast<std::size_t>(offset);
  if (content.size() < at + data.size()) content.resize(at + data.size(), '\0');
  content.replace(at, data.size(), data);
}

void apply(std::string& content, const Op& op) {
  if (op.truncate) {
    content.resize(static_cast<std::size_t>(op.offset), '\0');
  } else {
    place(content, op.offset, op.data);
  }
}

// What the disk holds after a power cut now.
Image cutImage() {
  Image image;
  for (const auto& [path, shadow] : gFiles) {
    std::string content = shadow.durable;
    for (const Op& op : shadow.pending) {
      const unsigned fate = gChance() % 3;
      if (fate == 0) continue;  // never reached the disk
      if (fate == 1 || op.truncate) {
        apply(content, op);
        continue;
      }
      // Torn: sector by sector new, old or garbage.
      for (std::size_t s = 0; s < op.data.size(); s += kSector) {
        const unsigned sector = gChance() % 8;
        if (sector < 4) continue;
        std::string piece = op.data.substr(s, kSector);
        if (sector == 7)
          for (char& c : piece) c = static_cast<char>(gChance());
        place(content, op.offset + static_cast<sqlite3_int64>(s), piece);
      }
    }
    image[path.substr(path.find_last_of('/') + 1)] = std::move(content);
  }
  return image;
}

void maybeCut() {
  if (!gOnCut || --gUntilCut > 0) return;
  gUntilCut = 1 + static_cast<int>(gChance() % static_cast<unsigned>(gMaxGap));
  gOnCut(cutImage());
}

int xClose(sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (Shadow* shadow = file(f)->shadow) {
    std::lock_guard lock(gMutex);
    maybeCut();
    shadow->pending.push_back({false, off, std::string(static_cast<const char*>(buf), static_cast<std::size_t>(n))});
  }
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Shadow* shadow = file(f)->shadow) {
    std::lock_guard lock(gMutex);
    maybeCut();
    shadow->pending.push_back({true, size, {}});
  }
  return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int) {
  // The system's own sync is left out: the durable content is this record.
  if (Shadow* shadow = file(f)->shadow) {
    std::lock_guard lock(gMutex);
    maybeCut();
    for (const Op& op : shadow->pending) apply(shadow->durable, op);
    shadow->pending.clear();
  }
  return SQLITE_OK;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file*) { return static_cast<int>(kSector); }
int xDeviceCharacteristics(sqlite3_file*) { return 0; }  // promises nothing
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }

const sqlite3_io_methods kMethods = {2,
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
                                     nullptr,
                                     nullptr};

std::string contentOf(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* self = file(f);
  self->real = reinterpret_cast<sqlite3_file*>(self + 1);
  std::memset(self->real, 0, static_cast<std::size_t>(gReal->szOsFile));
  self->base.pMethods = nullptr;
  self->shadow = nullptr;
  int rc = gReal->xOpen(gReal, name, self->real, flags, outFlags);
  if (rc == SQLITE_OK && name != nullptr &&
      (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
    std::lock_guard lock(gMutex);
    auto [it, fresh] = gFiles.try_emplace(name);
    if (fresh) it->second.durable = contentOf(name);
    self->shadow = &it->second;
  }
  // SQLite calls xClose even after a failed open when pMethods is set.
  self->base.pMethods = self->real->pMethods ? &kMethods : nullptr;
  return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  {
    std::lock_guard lock(gMutex);
    gFiles.erase(name);
  }
  return gReal->xDelete(gReal, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return gReal->xFullPathname(gReal, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void xDlError(sqlite3_vfs*, int n, char* msg) { gReal->xDlError(gReal, n, msg); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int xSleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return gReal->xCurrentTimeInt64(gReal, t); }

}  // namespace

void install() {
  if (gReal) return;
  gReal = sqlite3_vfs_find(nullptr);
  std::memset(&gVfs, 0, sizeof gVfs);
  gVfs.iVersion = 2;
  gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
  gVfs.mxPathname = gReal->mxPathname;
  gVfs.zName = "crash";
  gVfs.xOpen = xOpen;
  gVfs.xDelete = xDelete;
  gVfs.xAccess = xAccess;
  gVfs.xFullPathname = xFullPathname;
  gVfs.xDlOpen = xDlOpen;
  gVfs.xDlError = xDlError;
  gVfs.xDlSym = xDlSym;
  gVfs.xDlClose = xDlClose;
  gVfs.xRandomness = xRandomness;
  gVfs.xSleep = xSleep;
  gVfs.xCurrentTime = xCurrentTime;
  gVfs.xGetLastError = xGetLastError;
  gVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  sqlite3_vfs_register(&gVfs, 1);
}

const char* realVfsName() { return gReal ? gReal->zName : nullptr; }

void cutEvery(int maxGap, unsigned seed, std::function<void(const Image&)> onCut) {
  std::lock_guard lock(gMutex);
  gChance.seed(seed);
  gMaxGap = maxGap;
  gUntilCut = 1 + static_cast<int>(gChance() % static_cast<unsigned>(std::max(1, maxGap)));
  gOnCut = std::move(onCut);
}

}  // namespace crashdisk
