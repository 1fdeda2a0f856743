#pragma once

// A disk that fails on demand, under SQLite: a file layer (a VFS) over the
// system's own that hands every call through, except that while writes are
// failing every write, truncation and sync answers "disk full". Installed as
// the default layer before the database opens.

namespace faultydisk {

// Installs the layer as SQLite's default (once per process).
void install();
// While on, the disk is full: writes of every open database file fail.
void setFailing(bool on);
bool failing();
// While on, the folder is read-only: no file can be made and files open for
// reading only, as on a read-only mount (permission bits do not stop root).
void setReadOnly(bool on);
// Writes refused since the process started.
int refusedWrites();

}  // namespace faultydisk
