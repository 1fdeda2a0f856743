#pragma once

// A file layer (a VFS) under SQLite that takes a database's write-ahead log
// writes out of the writer's commit: the writer's frames are kept in memory,
// in order, and written to the log by the sync thread just before it syncs.
//
// The layer has two faces over the system's own file layer:
// - the writer's: while a sync thread is attached to the log, every write
//   to the log is queued (a commit costs a copy in memory, never a system
//   call) and every sync becomes a barrier in the queue (the writes before
//   it reach the disk before any after it); a commit too large for the
//   queue's 128 KiB writes the queue and its rest itself;
// - the sync thread's: its sync of the log first writes the queue, barriers
//   honoured, then syncs.
// Reads through either face see the queued writes over the file, so every
// connection of the process reads what was committed. A write the disk
// refuses stays queued, is tried again with the next sync and is reported
// by that sync; a process killed at any instant loses at most what is
// queued (whole commits at the log's end: SQLite's recovery drops a log's
// unfinished tail). With no sync thread attached, both faces hand every call
// straight through, the queue written first.
//
// Connections of other processes (or of other file layers) must not read
// the database while its writer runs: the game's database is its own. Nor
// may the writer checkpoint while a sync thread is attached (its sync of the
// log would only queue a barrier before the file's pages are written): the
// writer's wal hook replaces SQLite's automatic checkpoints, and the sync
// thread makes them after its own sync.

#include <cstddef>

namespace persistent::deferredlog {

// The faces' names for sqlite3_open_v2 (registered on first use; each
// stands on whatever is SQLite's default file layer when a file opens).
const char* writerFace();
const char* syncFace();

// The bytes queued for the log at path (the log's full path), for tests and
// benchmarks.
std::size_t queuedBytes(const char* logPath);

}  // namespace persistent::deferredlog
