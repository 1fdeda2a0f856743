/*
 * Registers a VFS with SQLite that stands on the VFS that was the default before it. installDisk
 * builds its method tables once for each layer. From then on xOpen puts a PassThroughFile in front
 * of the system's file, and later file calls find the system's file and the layer through that
 * record, while calls on the VFS itself find them through pAppData. A write, truncate or sync hook
 * replaces the system's call; the open, delete and access hooks run beside it.
 */
#include "support/PassThroughDisk.h"

#include <cstring>
#include <map>

namespace testsupport {
namespace {

// A layer as SQLite sees it.
struct Installed {
  // Borrowed from the caller and read again on every call, so it must live as long as SQLite uses
  // the VFS.
  const DiskLayer* layer = nullptr;
  // May itself be another installed layer; layers then stack, the newest on top.
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  // One method table serves every file of the layer; what differs between files sits in
  // PassThroughFile.
  sqlite3_io_methods io{};
};

// Keyed by the layer's address: two layers with equal contents count as two disks.
std::map<const DiskLayer*, Installed> gInstalled;  // nodes stay put: SQLite holds their addresses

// The cast holds because `base` is the first member of PassThroughFile.
PassThroughFile* file(sqlite3_file* f) { return reinterpret_cast<PassThroughFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return file(f)->real; }
const DiskLayer& layer(sqlite3_file* f) { return *file(f)->layer; }
sqlite3_vfs* beneath(sqlite3_vfs* vfs) { return static_cast<Installed*>(vfs->pAppData)->real; }

// A system file without methods was never opened, so there is nothing to close.
int xClose(sqlite3_file* f) { return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // The hook takes over the whole write: nothing reaches the system's file unless the hook passes
  // it on.
  if (layer(f).write) return layer(f).write(*file(f), buf, n, off);
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (layer(f).truncate) return layer(f).truncate(*file(f), size);
  return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
  if (layer(f).sync) return layer(f).sync(*file(f), flags);
  return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) {
  if (layer(f).sectorSize >= 0) return layer(f).sectorSize;
  return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
  // 0 is an answer of its own (no special guarantees); only a negative value asks the system's
  // file.
  if (layer(f).deviceCharacteristics >= 0) return layer(f).deviceCharacteristics;
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared-memory calls serve WAL mode and are forwarded unchecked, so the system's file must
// offer them.
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
  return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** pp) {
  return real(f)->pMethods->xFetch(real(f), off, amt, pp);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* installed = static_cast<Installed*>(vfs->pAppData);
  PassThroughFile* self = file(f);
  // SQLite allocates szOsFile bytes for each file, the sum set in installDisk, so the system's
  // file fits directly after this record.
  self->real = reinterpret_cast<sqlite3_file*>(self + 1);
  // Zeroed so that pMethods is null unless the system's open sets it; the end of this function
  // relies on that.
  std::memset(self->real, 0, static_cast<std::size_t>(installed->real->szOsFile));
  // Cleared before the hook runs: after a refused open SQLite must find no methods, or it would
  // call xClose.
  self->base.pMethods = nullptr;
  self->own = nullptr;
  self->layer = installed->layer;
  if (installed->layer->beforeOpen) {
    const int refused = installed->layer->beforeOpen(installed->real, name, flags);
    if (refused != SQLITE_OK) return refused;
  }
  const int rc = installed->real->xOpen(installed->real, name, self->real, flags, outFlags);
  // Runs after a failed open too, so the hook has to look at rc before it uses the file.
  if (installed->layer->afterOpen) installed->layer->afterOpen(*self, name, flags, rc);
  // SQLite calls xClose even after a failed open when pMethods is set.
  self->base.pMethods = self->real->pMethods ? &installed->io : nullptr;
  return rc;
}
int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  auto* installed = static_cast<Installed*>(vfs->pAppData);
  if (installed->layer->beforeDelete) installed->layer->beforeDelete(name);
  return installed->real->xDelete(installed->real, name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  auto* installed = static_cast<Installed*>(vfs->pAppData);
  const int rc = installed->real->xAccess(installed->real, name, flags, out);
  // The hook may rewrite *out, but the returned code stays the system's.
  if (installed->layer->afterAccess) installed->layer->afterAccess(name, flags, out);
  return rc;
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  // The system's methods get their own VFS as first argument, not ours, because they read their
  // own data from it.
  return beneath(vfs)->xFullPathname(beneath(vfs), name, n, out);
}
void* xDlOpen(sqlite3_vfs* vfs, const char* name) { return beneath(vfs)->xDlOpen(beneath(vfs), name); }
void xDlError(sqlite3_vfs* vfs, int n, char* msg) { beneath(vfs)->xDlError(beneath(vfs), n, msg); }
void (*xDlSym(sqlite3_vfs* vfs, void* h, const char* sym))(void) { return beneath(vfs)->xDlSym(beneath(vfs), h, sym); }
void xDlClose(sqlite3_vfs* vfs, void* h) { beneath(vfs)->xDlClose(beneath(vfs), h); }
int xRandomness(sqlite3_vfs* vfs, int n, char* out) { return beneath(vfs)->xRandomness(beneath(vfs), n, out); }
int xSleep(sqlite3_vfs* vfs, int us) { return beneath(vfs)->xSleep(beneath(vfs), us); }
int xCurrentTime(sqlite3_vfs* vfs, double* t) { return beneath(vfs)->xCurrentTime(beneath(vfs), t); }
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) { return beneath(vfs)->xGetLastError(beneath(vfs), n, out); }
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* t) { return beneath(vfs)->xCurrentTimeInt64(beneath(vfs), t); }

}  // namespace

void installDisk(const DiskLayer& layer) {
  // The entry is built in place, so its address is final before pAppData and SQLite take it.
  auto [it, fresh] = gInstalled.try_emplace(&layer);
  if (!fresh) return;
  Installed& installed = it->second;
  installed.layer = &layer;
  // Must come before the registration below; afterwards the default would be this VFS and every
  // call would forward to itself.
  installed.real = sqlite3_vfs_find(nullptr);
  // Filled by position, so the order must match sqlite3_io_methods.
  installed.io = {layer.ioVersion,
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
                  layer.ioVersion >= 3 ? xFetch : nullptr,
                  layer.ioVersion >= 3 ? xUnfetch : nullptr};
  sqlite3_vfs& vfs = installed.vfs;
  // Version 2 adds xCurrentTimeInt64; the system-call methods of version 3 are not offered.
  vfs.iVersion = 2;
  // Room for both records: with 8-byte pointers ours takes 32 bytes, so a system file of 120 would
  // give 152.
  vfs.szOsFile = static_cast<int>(sizeof(PassThroughFile)) + installed.real->szOsFile;
  vfs.mxPathname = installed.real->mxPathname;
  vfs.zName = layer.name;
  vfs.pAppData = &installed;
  vfs.xOpen = xOpen;
  vfs.xDelete = xDelete;
  vfs.xAccess = xAccess;
  vfs.xFullPathname = xFullPathname;
  vfs.xDlOpen = xDlOpen;
  vfs.xDlError = xDlError;
  vfs.xDlSym = xDlSym;
  vfs.xDlClose = xDlClose;
  vfs.xRandomness = xRandomness;
  vfs.xSleep = xSleep;
  vfs.xCurrentTime = xCurrentTime;
  vfs.xGetLastError = xGetLastError;
  vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  // The 1 makes it the default for connections opened from now on; those already open keep their
  // VFS.
  sqlite3_vfs_register(&vfs, 1);
}

sqlite3_vfs* diskBeneath(const DiskLayer& layer) {
  const auto it = gInstalled.find(&layer);
  return it == gInstalled.end() ? nullptr : it->second.real;
}

}  // namespace testsupport
