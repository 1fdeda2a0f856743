// The log's frames leave the writer's commit: on a disk that holds every
// write of the sync thread, a commit returns without a write of its own, its
// frames wait in the queue, every connection of the process reads them, and
// once the disk goes on the file holds them whole; a commit too large for
// the queue writes its rest itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "app/libs/persistent/Connection.h"
#include "app/libs/persistent/DeferredLog.h"
#include "support/HeldDisk.h"
#include "support/TempDir.h"

namespace {

// The length of the note of a row, read by a connection of its own on vfs.
long long noteLength(const std::string& path, const char* vfs, int id) {
  sqlite3* db = nullptr;
  long long length = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT length(note) FROM t WHERE id = ?", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_int(stmt, 1, id) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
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
  auto insert = [&c](int id, std::size_t size) {
    const std::vector<persistent::SqlValue> binds = {std::int64_t{id}, persistent::sqlText(std::string(size, 'n'))};
    return c->run("INSERT INTO t VALUES (?, ?)", binds);
  };

  // A commit of frames for more than one queued write.
  helddisk::hold(true);
  const std::size_t small = 100 * 1024;
  ASSERT_EQ(insert(2, small), SQLITE_OK);
  EXPECT_EQ(helddisk::holderWrites(), 0) << "the commit wrote nothing itself";
  EXPECT_GT(persistent::deferredlog::queuedBytes(log.c_str()), small);
  EXPECT_EQ(noteLength(path, persistent::deferredlog::writerFace(), 2), static_cast<long long>(small))
      << "another connection of the process reads the queued commit";

  helddisk::hold(false);
  c->waitDurable();
  EXPECT_EQ(persistent::deferredlog::queuedBytes(log.c_str()), 0u);
  EXPECT_EQ(noteLength(path, nullptr, 2), static_cast<long long>(small)) << "the log on the disk holds it";

  // A commit too large for the queue writes its rest itself, in order, and
  // in writes the system takes (less than 128 KiB each).
  helddisk::hold(true);
  helddisk::hold(false);  // counting the writer's writes from here
  const std::size_t large = 300 * 1024;
  ASSERT_EQ(insert(3, large), SQLITE_OK);
  EXPECT_GT(helddisk::holderWrites(), 0);
  c->waitDurable();
  EXPECT_EQ(noteLength(path, nullptr, 3), static_cast<long long>(large));

  c.reset();
  EXPECT_FALSE(std::filesystem::exists(log)) << "closed: the log was copied into the file";
  EXPECT_EQ(noteLength(path, nullptr, 2), static_cast<long long>(small));
  EXPECT_EQ(noteLength(path, nullptr, 3), static_cast<long long>(large));
}

}  // namespace
