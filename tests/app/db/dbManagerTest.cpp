/*
 * Tests the database start-up: creating the file and tables, upgrading old ones, setting damaged
 * files aside, and clearing or deleting the data. Most cases prepare a file on disk, run
 * `dbManager::init` directly or through `restart`, and then inspect tables, files, log lines and
 * toasts. Files are changed only after the connections are closed, because an open connection or
 * its write-ahead log could hide or undo the change. `DamagedDbTest` also records the toasts, so a
 * test can check that the player is told exactly once.
 */
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "DbFixture.h"
#include "app/db/DamagedDatabase.h"
#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PItemOperQueue.h"
#include "app/db/PKVStore.h"
#include "app/db/PUser.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/playerNotices.h"

namespace {

using persistent::SqlValue;

// Compared as whole sets for both a new and an upgraded database, so the two routes must end with
// the same columns. A new column has to be added here too.
const std::set<std::string> kUserColumns = {"id",     "name",     "isCur",     "username",       "password", "uid",
                                            "ktuser", "usertype", "archiveTS", "checkinHistory", "kvstore"};
const std::set<std::string> kGuankaColumns = {"id",
                                              "itemid",
                                              "unlocked",
                                              "godUnlocked",
                                              "hisBestScoreNm",
                                              "hisBestScoreLg",
                                              "wkyBestScoreNm",
                                              "wkyBestScoreLg",
                                              "savedNm",
                                              "gamemode",
                                              "ktuser",
                                              "puser_id",
                                              "savedWkSkill",
                                              "daojusWkSkill",
                                              "savedWkNormal",
                                              "wkyBestScoreSk"};

TEST_F(DbTest, FirstStartMakesTheFolderTheFileAndEveryTable) {
  datatest::LogCapture log;
  // Guards the test itself: if the folder were already there, the run would not show that init
  // creates it.
  ASSERT_FALSE(std::filesystem::exists(dir.path() / "wdata"));
  ASSERT_TRUE(dbManager::init());
  EXPECT_TRUE(std::filesystem::is_regular_file(dbFile()));
  EXPECT_EQ(dbManager::dbPath(), dbFile().string());
  EXPECT_TRUE(log.contains("dbManager - init database at path[" + dbFile().string() + "]"));
  EXPECT_TRUE(log.contains("dbManager - init OK"));
  for (const char* line :
       {"PKVStoreInit - init", "PUserInit - init", "PItemInit - init", "PGuankaInit - init", "PItemOperQueue - init"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  EXPECT_EQ(columns("PUser"), kUserColumns);
  EXPECT_EQ(columns("PGuanka"), kGuankaColumns);
  EXPECT_EQ(columns("PItem"), (std::set<std::string>{"id", "itemid", "num", "state", "puser_id"}));
  EXPECT_EQ(columns("PItemOperQueue"), (std::set<std::string>{"id", "itemid", "num", "state", "op", "puser_id"}));
  EXPECT_EQ(columns("PKVStore"), (std::set<std::string>{"id", "key", "value", "vtype"}));

  // Column defaults fill what an insert leaves out.
  PItem item;
  item.itemid = 101003001;
  ASSERT_TRUE(item.save());
  // Read back from the table, since the defaults are filled in by SQLite and not in the local
  // object.
  EXPECT_EQ(PItem::find(*item.id)->num, 1);
  EXPECT_EQ(PItem::find(*item.id)->state, "default");
  // A level row written without its cold-palace bests has no result yet.
  PGuanka::execute_sql("insert into PGuanka (itemid, gamemode) values (101004000, 0)");
  // Plain SQL shows what the column holds, with no attribute default of the model in between.
  auto raw = PGuanka::execute_sql("select hisBestScoreLg, wkyBestScoreLg from PGuanka");
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0]["hisBestScoreLg"], 9999);
  EXPECT_EQ(raw[0]["wkyBestScoreLg"], 9999);
}

TEST_F(DbTest, LaterStartsChangeNothingAndLogNoFailure) {
  ASSERT_TRUE(dbManager::init());
  PUser user;
  user.usertype = "USERTYPE_V2";
  ASSERT_TRUE(user.save());
  // Capture begins after the first start, so only the second start's lines are searched. Trying to
  // add a column that already exists would log an error here.
  datatest::LogCapture log;
  ASSERT_TRUE(restart());
  EXPECT_FALSE(log.contains("QV_E"));
  EXPECT_EQ(columns("PUser"), kUserColumns);
  auto users = PUser::find();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].usertype, "USERTYPE_V2");
}

TEST_F(DbTest, AnOldDatabaseGainsTheNewColumnsWithoutLosingARow) {
  // The tables as the first versions of the game made them, with rows.
  std::filesystem::create_directories(dbFile().parent_path());
  // The old tables are made through the SQLite API directly, because going through `dbManager`
  // would create the current ones.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
  // `PUser` already has `ktuser` and `usertype` but lacks `archiveTS`, `checkinHistory` and
  // `kvstore`. An upgrade must therefore look at each column by itself: stopping at the first one
  // present would leave the others out.
  const char* old =
      "CREATE TABLE PUser (id INTEGER PRIMARY KEY AUTOINCREMENT, name CHAR(64) DEFAULT '', isCur INTEGER DEFAULT 0,"
      " username CHAR(64) DEFAULT '', password CHAR(120) DEFAULT '', uid INTEGER DEFAULT 0);"
      "INSERT INTO PUser (id, isCur) VALUES (1, 0), (2, 1);"
      "CREATE TABLE PGuanka (id INTEGER PRIMARY KEY AUTOINCREMENT, itemid INTEGER DEFAULT 0,"
      " unlocked INTEGER DEFAULT 0, godUnlocked INTEGER DEFAULT 0, hisBestScoreNm INTEGER DEFAULT 0,"
      " hisBestScoreLg INTEGER DEFAULT 0, wkyBestScoreNm INTEGER DEFAULT 0, wkyBestScoreLg INTEGER DEFAULT 0,"
      " savedNm TEXT, gamemode INTEGER DEFAULT -1, ktuser TEXT, puser_id INTEGER);"
      "INSERT INTO PGuanka (id, itemid, unlocked, hisBestScoreNm, savedNm, gamemode, puser_id)"
      " VALUES (1, 101004003, 1, 4096, '{\"curscore\":12}', 3, 2);"
      // Cold-palace bests: a real one, one left NULL and one the old default left at 0.
      "INSERT INTO PGuanka (id, itemid, hisBestScoreLg, wkyBestScoreLg, gamemode, puser_id)"
      " VALUES (2, 101004004, 35, 40, 4, 2), (3, 101004005, NULL, NULL, 5, 2);"
      "CREATE TABLE PItem (id INTEGER PRIMARY KEY AUTOINCREMENT, itemid INTEGER DEFAULT 0, num INTEGER DEFAULT 1,"
      " state TEXT DEFAULT 'default', puser_id INTEGER);"
      "INSERT INTO PItem (id, itemid, num, puser_id) VALUES (1, 101003001, 350, 2);"
      // An interrupted later start: one column of a step already there.
      "ALTER TABLE PUser ADD COLUMN ktuser TEXT;"
      "ALTER TABLE PUser ADD COLUMN usertype TEXT;";
  ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
  // Closed before init so that the upgrade opens the file with no second connection on it.
  sqlite3_close(db);

  ASSERT_TRUE(dbManager::init());
  EXPECT_EQ(columns("PUser"), kUserColumns);
  EXPECT_EQ(columns("PGuanka"), kGuankaColumns);
  auto users = PUser::find();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].isCur, 0);
  EXPECT_EQ(users[1].isCur, 1);
  // The added column is NULL in rows that existed before the upgrade.
  EXPECT_EQ(users[1].archiveTS, 0);  // the attribute default stands in for NULL
  EXPECT_FALSE(users[1].kvstore);
  auto level = PGuanka::find(1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->hisBestScoreNm, 4096);
  EXPECT_EQ(level->savedNm, "{\"curscore\":12}");
  EXPECT_FALSE(level->savedWkSkill);
  // The link by `puser_id` still leads to the same player, so the upgrade did not renumber the
  // rows.
  EXPECT_EQ(level->puser()->id, 2);
  EXPECT_EQ(level->hisBestScoreLg, 9999) << "the old default 0 was no result";
  EXPECT_EQ(PGuanka::find(2)->hisBestScoreLg, 35) << "a real best stays";
  EXPECT_EQ(PGuanka::find(2)->wkyBestScoreLg, 40);
  // Read with plain SQL, since a model object could show its own default and hide a NULL left in
  // the column.
  auto nulls = PGuanka::execute_sql("select hisBestScoreLg, wkyBestScoreLg from PGuanka where id = 3");
  EXPECT_EQ(nulls.at(0)["hisBestScoreLg"], 9999);
  EXPECT_EQ(nulls.at(0)["wkyBestScoreLg"], 9999);
  EXPECT_EQ(PItem::find(1)->num, 350);
  // The new columns take writes.
  users[1].archiveTS = 1700000000000;
  users[1].kvstore = "{}";
  ASSERT_TRUE(users[1].save());
  level->wkyBestScoreSk = 88;
  ASSERT_TRUE(level->save());
  // The value is far above the 32-bit range, so this also shows that the time is kept in 64 bits.
  EXPECT_EQ(PUser::find(2)->archiveTS, 1700000000000);
  EXPECT_EQ(PGuanka::find(1)->wkyBestScoreSk, 88);
  // The old file had no such table; a query that works and finds nothing shows that it was
  // created.
  EXPECT_TRUE(PKVStore::find().empty());
}

TEST_F(DbTest, AFolderThatCannotBeMadeStopsStartUp) {
  // A plain file with the folder's name makes creating the folder fail on any platform, without
  // changing permissions.
  datatest::writeFile(dir.path() / "wdata", "a file where the folder should be");
  datatest::LogCapture log;
  EXPECT_THROW(dbManager::init(), qv::AssertionError);
  EXPECT_TRUE(log.contains("dbManager - cannot create the data folder"));
}

// A database as a player leaves it: a player, items and levels with saved
// games over several pages, closed (its log written back).
void playSomeGames() {
  PUser user;
  user.usertype = "USERTYPE_V2";
  ASSERT_TRUE(user.save());
  // Forty saved games of 600 characters are 24000 bytes, more than five pages of 4096, so the
  // damage done at the fourth page falls inside the file.
  for (int i = 0; i < 40; ++i) {
    PGuanka level;
    level.itemid = 101004000 + i;
    level.savedNm = std::string(600, static_cast<char>('a' + i % 26));
    level.setPuser(user);
    ASSERT_TRUE(level.save());
  }
  // Closing copies the log into the main file, so that damage applied afterwards meets the
  // complete data.
  persistent::closeAllConnections();
}

std::string bytesOf(const std::filesystem::path& file) {
  // Binary mode and stream buffer iterators keep each byte as it is; formatted reading would skip
  // whitespace.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void overwrite(const std::filesystem::path& file, std::uintmax_t at, const std::string& bytes) {
  // Opening for both input and output keeps the existing content; output alone would truncate the
  // file.
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(at));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Matches SQLite's default page size. The offsets below rely on it to hit whole pages.
constexpr std::uintmax_t kPage = 4096;

// The start's toasts, recorded instead of shown.
class DamagedDbTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The views are global to the process, so the installed set is kept and put back in
    // `TearDown`.
    saved_ = playerNotices::installed();
    playerNotices::install({nullptr,
                            [this](const std::string& text, float, float) {
                              toasts.push_back(text);
                              return scheduler::Handle{};
                            },
                            nullptr});
  }
  void TearDown() override {
    // Restored while this fixture still exists, because the recording callback captures it.
    playerNotices::install(saved_);
    DbTest::TearDown();
  }
  std::filesystem::path keptFolder() const { return dir.path() / "wdata" / "damaged"; }

  std::vector<std::string> toasts;

 private:
  playerNotices::Views saved_;
};

// One way to spoil a closed database file, with a name for the failure trace.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path& db)> apply;
};

const Damage kDamages[] = {
    {"random bytes",
     [](const std::filesystem::path& db) {
       // The noise has the size of the original file, so the size alone gives nothing away. It
       // overwrites the header as well.
       std::string noise(std::filesystem::file_size(db), '\0');
       // A fixed seed gives the same bytes on every run. Unsigned overflow wraps by definition,
       // and the shift takes higher bits, which vary more than the lowest ones in this kind of
       // generator.
       unsigned x = 12345;
       for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
       datatest::writeFile(db, noise);
     }},
    {"cut in half",
     [](const std::filesystem::path& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2); }},
    {"a malformed page", [](const std::filesystem::path& db) { overwrite(db, 3 * kPage, std::string(64, '\xff')); }},
    {"the last page zeroed",
     [](const std::filesystem::path& db) {
       // The first page with the file header stays valid, so finding this damage needs a check
       // that goes beyond the header.
       overwrite(db, std::filesystem::file_size(db) - kPage, std::string(kPage, '\0'));
     }},
    {"random bytes beside a log",
     [](const std::filesystem::path& db) {
       datatest::writeFile(db, std::string(3 * kPage, 'x'));
       // A log beside a ruined file has to be moved with it; left behind, it would lie next to the
       // fresh database under the same name.
       datatest::writeFile(db.string() + "-wal", std::string(1000, 'w'));
     }},
};

TEST_F(DamagedDbTest, ADamagedDatabaseIsKeptAsItWasAndTheGameStartsOnAFreshOne) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // Also removes the files kept by the previous case, so the kept folder is numbered 1 each
    // time.
    std::filesystem::remove_all(dir.path() / "wdata");
    toasts.clear();
    ASSERT_TRUE(dbManager::init());
    playSomeGames();
    damage.apply(dbFile());
    // Taken after the damage and before the restart, which moves the file away.
    const std::string damaged = bytesOf(dbFile());
    const std::filesystem::path wal = dbFile().string() + "-wal";
    const std::string damagedLog = std::filesystem::exists(wal) ? bytesOf(wal) : std::string();

    datatest::LogCapture log;
    ASSERT_TRUE(restart()) << dbManager::lastError();
    const std::filesystem::path kept = keptFolder() / "1" / "local.db";
    EXPECT_EQ(dbManager::keptDamagedFile(), kept.string());
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary files.
    EXPECT_TRUE(bytesOf(kept) == damaged) << "the damaged file is kept byte for byte";
    if (!damagedLog.empty()) {
      EXPECT_TRUE(bytesOf(kept.string() + "-wal") == damagedLog);
    }
    EXPECT_TRUE(log.contains("is damaged")) << log.text();
    // Comparing the whole list checks both the text and that it was shown once.
    EXPECT_EQ(toasts, std::vector<std::string>{damagedDatabase::kText});
    EXPECT_TRUE(PUser::find().empty()) << "a fresh database";
    PUser user;
    // Shows that the fresh database accepts writes, and leaves one row by which the next start can
    // be seen to keep it.
    EXPECT_TRUE(user.save());

    // The fresh database is intact: the next start keeps it and tells nothing.
    ASSERT_TRUE(restart());
    // The path describes the latest start only and is empty again once a start finds nothing
    // damaged.
    EXPECT_TRUE(dbManager::keptDamagedFile().empty());
    EXPECT_EQ(PUser::find().size(), 1u);
    EXPECT_EQ(toasts.size(), 1u);
    // Closed so that the next round can delete the folder.
    persistent::closeAllConnections();
  }
}

TEST_F(DamagedDbTest, AnIntactDatabaseIsNeverMoved) {
  ASSERT_TRUE(dbManager::init());
  playSomeGames();
  const std::string before = bytesOf(dbFile());
  ASSERT_TRUE(restart());
  // Checking and upgrading an intact file must not write to it, so the bytes are equal even while
  // the database is open.
  EXPECT_TRUE(bytesOf(dbFile()) == before);
  EXPECT_EQ(PGuanka::find().size(), 40u);

  // A process that stopped with its log not yet copied into the file: the
  // log is read, not kept aside.
  PUser second;
  ASSERT_TRUE(second.save());
  // Waits until the write has reached the log, so that the copies made below contain the second
  // player.
  PUser::connection()->waitDurable();
  const std::filesystem::path wal = dbFile().string() + "-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  // Copied while the connection is open: closing it would merge the log into the main file and
  // lose the state this part needs.
  std::filesystem::copy_file(dbFile(), dir.path() / "copy.db");
  std::filesystem::copy_file(wal, dir.path() / "copy.db-wal");
  persistent::closeAllConnections();
  // The file and its log go back as a pair from the same moment, because a log is only valid with
  // the database it was written for.
  std::filesystem::copy_file(dir.path() / "copy.db", dbFile(), std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(dir.path() / "copy.db-wal", wal, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(restart());
  // One player comes from `playSomeGames`; the second was still in the log, so finding two shows
  // that the log was replayed.
  EXPECT_EQ(PUser::find().size(), 2u);
  EXPECT_TRUE(dbManager::keptDamagedFile().empty());
  EXPECT_FALSE(std::filesystem::exists(keptFolder()));
  EXPECT_TRUE(toasts.empty());
}

TEST_F(DamagedDbTest, ADamagedDatabaseThatCannotBeMovedStopsTheStartWithItsCause) {
  // 12288 bytes that are no database, so init must try to set the file aside.
  datatest::writeFile(dbFile(), std::string(3 * kPage, 'q'));
  // A file where the folder for kept files should be.
  datatest::writeFile(keptFolder(), "in the way");
  // This failure is returned as false with a cause in `lastError`, while a data folder that cannot
  // be made throws.
  EXPECT_FALSE(dbManager::init());
  EXPECT_NE(dbManager::lastError().find("damaged"), std::string::npos) << dbManager::lastError();
  // The damaged file stays in place at its full size: it is not replaced by a fresh one when it
  // cannot be kept.
  EXPECT_EQ(std::filesystem::file_size(dbFile()), 3 * kPage);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(DbTest, OwnedRowsFollowTheirPlayer) {
  ASSERT_TRUE(dbManager::init());
  PUser user;
  PItem gold;
  gold.itemid = 101003001;
  gold.num = 200;
  PGuanka level;
  level.itemid = 101004000;
  // The player has no key yet, so the items and levels are only held here until `save` has one to
  // give them.
  user.setPitems({gold});
  user.setPguankas({level});
  const auto key = user.save();  // the owned rows are saved after their owner, with its key
  ASSERT_TRUE(key);
  auto items = user.pitems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].puser_id, *key);
  EXPECT_EQ(items[0].puser()->id, *key);
  EXPECT_EQ(user.pguankas().size(), 1u);
  EXPECT_TRUE(user.pitemoperqueues().empty());
  user.save();  // nothing pending any more
  // Still one item: the first save used up the pending rows, so the second did not insert them
  // again.
  EXPECT_EQ(PItem::find().size(), 1u);

  PItemOperQueue op;
  op.itemid = 101003001;
  op.num = 5;
  op.op = "acq";
  // Links from the other side: the owner is already saved, so its key can be set at once.
  op.setPuser(user);
  ASSERT_TRUE(op.save());
  EXPECT_EQ(user.pitemoperqueues().size(), 1u);
  PItem orphan;
  // With no owner set, the lookup gives an empty result instead of failing.
  EXPECT_FALSE(orphan.puser());
}

TEST_F(DbTest, DeleteAndClear) {
  ASSERT_TRUE(dbManager::init());
  PUser user;
  ASSERT_TRUE(user.save());
  PItem item;
  item.setPuser(user);
  ASSERT_TRUE(item.save());
  PGuanka level;
  level.setPuser(user);
  ASSERT_TRUE(level.save());
  PKVStore kv;
  kv.key = "k";
  kv.value = "1";
  kv.vtype = "number";
  ASSERT_TRUE(kv.save());
  // Empties players, items and settings but keeps the file and its tables, so the queries below
  // still work.
  dbManager::clear();
  EXPECT_TRUE(PUser::find().empty());
  EXPECT_TRUE(PItem::find().empty());
  EXPECT_TRUE(PKVStore::find().empty());
  EXPECT_EQ(PGuanka::find().size(), 1u);  // level rows stay
  // Goes further than `clear` and removes the database file itself, including the level rows that
  // `clear` kept.
  EXPECT_TRUE(dbManager::delete_());
  EXPECT_FALSE(std::filesystem::exists(dbFile()));
}

}  // namespace
