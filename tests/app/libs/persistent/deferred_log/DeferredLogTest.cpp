// The log's frames leave the writer's commit: on a disk that holds every
// write of the sync thread, a commit returns without a write of its own, its
// frames wait in the queue, every connection of the process reads them, and
// once the disk goes on the file holds them whole (a commit far larger than
// one system write included).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/libs/persistent/Connection.h"
#include "app/libs/persistent/DeferredLog.h"
#include "support/HeldDisk.h"
#include "support/TempDir.h"

namespace {

// The length of the note of row 2, read by a connection of its own on vfs.
long long noteLength(const std::string& path, const char* vfs) {
  sqlite3* db = nullptr;
  long long length = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT length(note) FROM t WHERE id = 2", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      length = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return length;
}

TEST(DeferredLogTest, ACommitOnlyQueuesItsFramesWhichEveryReadSeesAndTheFileGetsWhole) {
  helddisk::install();
  testsupport::TempDir dir;
  const std::string path = dir.file("log.db");
  const std::string log = path + "-wal";
  std::unique_ptr<persistent::Connection> c = persistent::Connection::open(path, {});
  ASSERT_TRUE(c);
  ASSERT_NE(c->diskSync(), nullptr);
  ASSERT_EQ(c->exec("CREATE TABLE t (id INTEGER PRIMARY KEY, note TEXT); INSERT INTO t VALUES (1, 'first')"),
            SQLITE_OK);
  c->waitDurable();

  helddisk::hold(true);
  const std::string note(300 * 1024, 'n');  // more than the 128 KiB of one system write
  const std::vector<persistent::SqlValue> binds = {std::int64_t{2}, persistent::sqlText(note)};
  ASSERT_EQ(c->run("INSERT INTO t VALUES (?, ?)", binds), SQLITE_OK);
  EXPECT_EQ(helddisk::holderWrites(), 0) << "the commit wrote nothing itself";
  EXPECT_GT(persistent::deferredlog::queuedBytes(log.c_str()), note.size());
  EXPECT_EQ(noteLength(path, persistent::deferredlog::writerFace()), static_cast<long long>(note.size()))
      << "another connection of the process reads the queued commit";

  helddisk::hold(false);
  c->waitDurable();
  EXPECT_EQ(persistent::deferredlog::queuedBytes(log.c_str()), 0u);
  EXPECT_EQ(noteLength(path, nullptr), static_cast<long long>(note.size())) << "the log on the disk holds it";
  c.reset();
  EXPECT_FALSE(std::filesystem::exists(log)) << "closed: the log was copied into the file";
  EXPECT_EQ(noteLength(path, nullptr), static_cast<long long>(note.size()));
}

}  // namespace
