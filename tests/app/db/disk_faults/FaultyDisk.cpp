/*
 * Makes SQLite's file calls fail on command, with checks in front of the system's own file layer.
 * gFailing is read at each write, truncation and sync, so it also hits files already open.
 * gReadOnly is read only at opens and access checks, so a file opened earlier keeps its mode.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include "support/PassThroughDisk.h"

namespace faultydisk {
namespace {

using testsupport::PassThroughFile;

bool gFailing = false;
bool gReadOnly = false;
int gRefused = 0;

int refuse() {
  // Truncations and syncs count too, and the total carries on when the disk recovers.
  ++gRefused;
  return SQLITE_FULL;
}

int write(PassThroughFile& f, const void* buf, int n, sqlite3_int64 off) {
  if (gFailing) return refuse();
  return f.real->pMethods->xWrite(f.real, buf, n, off);
}
int truncate(PassThroughFile& f, sqlite3_int64 size) {
  if (gFailing) return refuse();
  return f.real->pMethods->xTruncate(f.real, size);
}
int sync(PassThroughFile& f, int flags) {
  if (gFailing) return refuse();
  return f.real->pMethods->xSync(f.real, flags);
}

// On a read-only mount nothing new can be made and what is there opens for
// reading only.
int beforeOpen(sqlite3_vfs* system, sqlite3_filename name, int& flags) {
  // A null name is SQLite's request for a temporary file, which still opens.
  if (!gReadOnly || name == nullptr) return SQLITE_OK;
  int exists = 0;
  system->xAccess(system, name, SQLITE_ACCESS_EXISTS, &exists);
  if (!exists) return SQLITE_CANTOPEN;
  // READWRITE|CREATE (2|4) becomes READONLY (1); the other bits, such as the file's kind, stay.
  flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  return SQLITE_OK;
}
void afterAccess(const char*, int flags, int* out) {
  if (gReadOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
}

constexpr testsupport::DiskLayer kLayer{.name = "faulty",
                                        .beforeOpen = beforeOpen,
                                        .write = write,
                                        .truncate = truncate,
                                        .sync = sync,
                                        .afterAccess = afterAccess};

}  // namespace

void install() { testsupport::installDisk(kLayer); }

void setFailing(bool on) { gFailing = on; }
void setReadOnly(bool on) { gReadOnly = on; }
bool failing() { return gFailing; }
int refusedWrites() { return gRefused; }

}  // namespace faultydisk
