#pragma once
// The ground the test disks stand on: a file layer (a VFS) under SQLite that
// hands every call through to the system's own, but for the calls a disk
// names in its layer. Each open file is a PassThroughFile with the system's
// file right behind it; a disk's hook reaches the system's methods through
// `real` and keeps its own record for the file in `own`.

#include <sqlite3.h>

namespace testsupport {

struct DiskLayer;

struct PassThroughFile {
  sqlite3_file base;
  sqlite3_file* real;  // the system's file, right behind this record
  void* own;           // the disk's record for the file, or null
  const DiskLayer* layer;
};

// What a disk does differently; every hook left null hands the call through.
struct DiskLayer {
  const char* name = nullptr;
  // 3 hands memory-mapped reads through as well; 2 leaves them out.
  int ioVersion = 3;
  // What the disk reports; negative: what the system's file reports.
  int sectorSize = -1;
  int deviceCharacteristics = -1;
  // Before the system opens a file: may change the flags; an answer other
  // than SQLITE_OK refuses the open.
  int (*beforeOpen)(sqlite3_vfs* system, sqlite3_filename name, int& flags) = nullptr;
  // After the system has answered the open with rc.
  void (*afterOpen)(PassThroughFile& file, sqlite3_filename name, int flags, int rc) = nullptr;
  int (*write)(PassThroughFile& file, const void* buf, int n, sqlite3_int64 offset) = nullptr;
  int (*truncate)(PassThroughFile& file, sqlite3_int64 size) = nullptr;
  int (*sync)(PassThroughFile& file, int flags) = nullptr;
  // Before the system deletes a file.
  void (*beforeDelete)(const char* name) = nullptr;
  // After the system has answered an access check in *out.
  void (*afterAccess)(const char* name, int flags, int* out) = nullptr;
};

// Installs the layer as SQLite's default, over the default of that moment
// (once per process; later calls do nothing). The layer stays in use until
// the process ends.
void installDisk(const DiskLayer& layer);
// The file layer the disk stands on, or null before it is installed.
sqlite3_vfs* diskBeneath(const DiskLayer& layer);

}  // namespace testsupport
