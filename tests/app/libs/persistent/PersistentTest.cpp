/*
 * Runs the persistence layer against real SQLite files in a temporary directory. A small class
 * maps its attributes to the columns of one table, and the fixture opens its named connection,
 * creates the table and collects error reports. Most tests then save objects and read them back
 * through that connection, which must be open before any row is touched. Failures take two forms:
 * a refused write returns an empty result and is reported, while a bad query throws. The last
 * tests cover transactions, files that must not open and a process killed after a commit.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <vector>

#include "app/libs/bugly/Bugly.h"
#include "app/libs/persistent/Persistent.h"
#include "engine/Platform.h"
#include "support/DataLayerTestSupport.h"

namespace {

using persistent::SqlValue;

// A small class of its own, on its own connection name.
class PThing : public persistent::Persistent<PThing> {
 public:
  // Also the table name, so it must match the CREATE TABLE in SetUp.
  static constexpr const char* kClassName = "PThing";
  static std::span<const persistent::Attr<PThing>> attributes() {
    // The array is static because the returned span only points at it. Each entry ties a column
    // name to a member, and the names must match the table's columns.
    static const std::array<persistent::Attr<PThing>, 4> attrs = {{
        {"id", &PThing::id},
        {"label", &PThing::label},
        {"count", &PThing::count},
        {"note", &PThing::note},
    }};
    return attrs;
  }
  std::optional<std::int64_t> id;
  std::optional<std::string> label;
  // Differs from the column default of 0 on purpose of comparison: reading back 7 shows that the
  // attribute's default was written.
  std::optional<std::int64_t> count = 7;
  std::optional<std::string> note;
};

struct Report {
  int level;
  std::string tag, text;
};

bool endsWith(const std::string& s, const std::string& end) {
  // The size check comes first because the subtraction would wrap for a text shorter than the
  // ending.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class PersistentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so TearDown removes it before the fixture goes away.
    setBuglySink([this](int level, const std::string& tag, const std::string& text) {
      reports.push_back({level, tag, text});
    });
    connection = PThing::establish_connection("things", path());
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // connection.
    ASSERT_NE(connection, nullptr);
    // UNIQUE on label provides the conflict for the refused write, and the default 'none' shows
    // when note was left out of an insert.
    ASSERT_EQ(connection->exec("CREATE TABLE PThing (id INTEGER PRIMARY KEY AUTOINCREMENT, label TEXT UNIQUE, "
                               "count INTEGER DEFAULT 0, note TEXT DEFAULT 'none')"),
              0);
  }
  void TearDown() override {
    persistent::closeAllConnections();
    setBuglySink({});
    engine::platform::reset();
  }
  std::string path() const { return (dir.path() / "things.db").string(); }
  static PThing thing(std::string label) {
    PThing t;
    t.label = std::move(label);
    return t;
  }

  datatest::TempDir dir;
  persistent::Connection* connection = nullptr;
  std::vector<Report> reports;
};

TEST_F(PersistentTest, NextKeyIsTheLargestPlusOne) {
  PThing first = thing("a");
  EXPECT_EQ(first.save(), 1);
  EXPECT_TRUE(first.isStored());
  EXPECT_EQ(first.id, 1);
  PThing two = thing("b");
  two.save();
  PThing five = thing("c");
  // A preset id is used as it is. The largest key is then 5, so the next object gets 6 and the gap
  // at 3 stays.
  five.id = 5;
  EXPECT_EQ(five.save(), 5);
  PThing six = thing("d");
  EXPECT_EQ(six.save(), 6);
  // A key freed by deleting the highest row is given out again.
  EXPECT_EQ(six.delete_(), 0);
  // After the delete the largest key is 5 again, so 6 is reused. AUTOINCREMENT alone would not do
  // that; the key is worked out before the insert.
  EXPECT_EQ(thing("e").save(), 6);
}

TEST_F(PersistentTest, SaveAndFindRoundTrips) {
  PThing t = thing("lamp");
  t.note = "first";
  ASSERT_TRUE(t.save());

  std::optional<PThing> back = PThing::find(*t.id);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isStored());
  EXPECT_EQ(back->label, "lamp");
  EXPECT_EQ(back->count, 7);  // the attribute default went into the row
  EXPECT_EQ(back->note, "first");

  // A stored object saved again is updated, not inserted; an absent text
  // keeps the stored one, an empty text clears it.
  back->count = 9;
  back->note = std::nullopt;
  ASSERT_EQ(back->save(), t.id);
  ASSERT_EQ(PThing::find().size(), 1u);
  // An absent optional is left out of the update, so only an empty text can clear the column.
  EXPECT_EQ(PThing::find(*t.id)->note, "first");
  back->note = "";
  back->save();
  EXPECT_EQ(PThing::find(*t.id)->note, "");
  EXPECT_EQ(PThing::find(*t.id)->count, 9);

  // NULL columns leave the attribute's default, or absent.
  connection->exec("INSERT INTO PThing (id, label, count, note) VALUES (40, 'bare', NULL, NULL)");
  std::optional<PThing> bare = PThing::find(40);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->count, 7);
  EXPECT_FALSE(bare->note);

  EXPECT_FALSE(PThing::find(999));
  // Only the first row matches, with its count of 9. The NULL in row 40 is stored as such, even
  // though the object shows 7.
  EXPECT_EQ(PThing::find("count > ?", {SqlValue(std::int64_t{8})}).size(), 1u);
  EXPECT_EQ(PThing::find_by("label", SqlValue("bare")).size(), 1u);
  EXPECT_EQ(PThing::find_by_sql("SELECT * FROM PThing ORDER BY id DESC").front().id, 40);
  // NULL columns are left out of the result, so note has no key here; toJson below treats an
  // absent attribute the same way.
  EXPECT_EQ(PThing::execute_sql("SELECT label, note FROM PThing WHERE id = ?", {SqlValue(std::int64_t{40})}),
            std::vector<nlohmann::json>{nlohmann::json({{"label", "bare"}})});
  EXPECT_EQ(bare->toJson(), nlohmann::json({{"id", 40}, {"label", "bare"}, {"count", 7}}));
}

TEST_F(PersistentTest, TextsAreStoredExactly) {
  // The last text needs its explicit length of 6, because a plain literal would end at the
  // embedded NUL.
  const std::vector<std::string> texts = {
      "it's", "\"quoted\"", "'; DROP TABLE PThing; --", "a = 1 OR 1 = 1", "?",
      "%_\\", "宫\n$line",  std::string("nul\0in", 6),
  };
  for (const std::string& text : texts) {
    PThing t = thing(text);
    t.note = text;
    ASSERT_TRUE(t.save()) << text;
  }
  for (const std::string& text : texts) {
    // The value is bound to the placeholder and never becomes part of the SQL, so quotes and a
    // lone "?" match literally, each in one row.
    auto rows = PThing::find("label = ?", {SqlValue(text)});
    ASSERT_EQ(rows.size(), 1u) << text;
    EXPECT_EQ(rows[0].note, text);
  }
  EXPECT_EQ(PThing::find().size(), texts.size());
}

TEST_F(PersistentTest, RefusedWriteIsReportedAndNotStored) {
  datatest::LogCapture log;
  ASSERT_TRUE(thing("taken").save());
  PThing dup = thing("taken");
  EXPECT_EQ(dup.save(), std::nullopt);
  EXPECT_FALSE(dup.isStored());
  // The failed save leaves no key in the object, so a later save still counts as an insert and
  // picks a new one.
  EXPECT_FALSE(dup.id);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].level, 1);
  EXPECT_EQ(reports[0].tag, "coat-persistent-exe-exec");
  // 19 is SQLITE_CONSTRAINT, raised by the UNIQUE label; the report text ends with the result
  // code.
  EXPECT_TRUE(endsWith(reports[0].text, ",19")) << reports[0].text;
  EXPECT_TRUE(log.contains("ErrorCode:19"));
  EXPECT_TRUE(log.contains("coat-persistent-exe-exec"));
  EXPECT_EQ(PThing::find().size(), 1u);
  // The same object saves once the conflict is gone.
  dup.label = "free";
  EXPECT_EQ(dup.save(), 2);
}

TEST_F(PersistentTest, FullDiskAndReadOnlyWritesFailWhole) {
  ASSERT_TRUE(thing("kept").save());
  // Full disk: the file may not grow.
  int pages = 0;
  // Capping the file at its present page count stands in for a full disk. The 200000-byte note
  // needs new pages and cannot get them.
  connection->query("PRAGMA page_count", {}, [&](sqlite3_stmt* s) { pages = sqlite3_column_int(s, 0); });
  connection->exec("PRAGMA max_page_count = " + std::to_string(pages));
  PThing big = thing("big");
  big.note = std::string(200000, 'x');
  EXPECT_EQ(big.save(), std::nullopt);
  ASSERT_FALSE(reports.empty());
  // 13 is SQLITE_FULL. The query after it shows that no part of the row was kept.
  EXPECT_TRUE(endsWith(reports.back().text, ",13")) << reports.back().text;
  EXPECT_TRUE(PThing::find("label = ?", {SqlValue("big")}).empty());

  // Read-only database: updates fail and leave the row as it was.
  connection->exec("PRAGMA query_only = ON");
  PThing kept = *PThing::find(1);
  kept.note = "changed";
  EXPECT_EQ(kept.save(), std::nullopt);
  // 8 is SQLITE_READONLY, which query_only gives for a write on this connection.
  EXPECT_TRUE(endsWith(reports.back().text, ",8")) << reports.back().text;
  connection->exec("PRAGMA query_only = OFF");
  // The object was first saved without a note, so the column default filled it in, and the failed
  // update did not change it.
  EXPECT_EQ(PThing::find(1)->note, "none");
}

TEST_F(PersistentTest, WithoutConnectionWritesFailAndQueriesThrow) {
  datatest::LogCapture log;
  persistent::closeConnection("things");
  PThing t = thing("x");
  EXPECT_EQ(t.save(), std::nullopt);
  EXPECT_FALSE(t.isStored());
  EXPECT_TRUE(log.contains("No connection for class PThing"));
  EXPECT_THROW(PThing::find(), persistent::DbError);
  // A preset id does not help: the write still fails, and its report carries the tag for a missing
  // connection.
  t.id = 3;
  EXPECT_EQ(t.save(), std::nullopt);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().tag, "coat-persistent-exe-noconn");
}

TEST_F(PersistentTest, BadQueriesThrow) {
  datatest::LogCapture log;
  // A missing value is an error here and is not taken as a search for NULL.
  EXPECT_THROW(PThing::find_by("label", std::nullopt), persistent::DbError);
  EXPECT_TRUE(log.contains("Cannot find without a value"));
  EXPECT_THROW(PThing::find_by("nosuch", SqlValue("x")), persistent::DbError);
  EXPECT_THROW(PThing::find("nosuch = ?", {SqlValue("x")}), persistent::DbError);
  // SQLite itself would treat an unbound placeholder as NULL and match nothing; the layer throws
  // instead, so the mistake is noticed.
  EXPECT_THROW(PThing::find("label = ?", {}), persistent::DbError);  // a value is missing
}

TEST_F(PersistentTest, RecordsBuildObjectsWithTypeChecks) {
  PThing t = PThing::fromRecord({{"label", "rec"}, {"note", "n"}});
  EXPECT_EQ(t.count, 7);
  EXPECT_FALSE(t.isStored());
  EXPECT_THROW(PThing::fromRecord({{"label", 5}}), std::invalid_argument);
  EXPECT_THROW(PThing::fromRecord({{"count", "five"}}), std::invalid_argument);
  EXPECT_THROW(PThing::fromRecord({{"colour", "red"}}), std::invalid_argument);
  // A number no integer attribute holds is a value of the wrong type.
  EXPECT_THROW(PThing::fromRecord({{"count", 1e300}}), std::invalid_argument);
  EXPECT_THROW(PThing::fromRecord({{"count", 2.5}}), std::invalid_argument);
  // A floating-point number is accepted when it is whole: 3.0 becomes 3, while 2.5 above is
  // refused.
  EXPECT_EQ(PThing::fromRecord({{"count", 3.0}}).count, 3);
  // create takes an array of records and saves each object, unlike fromRecord, whose result is not
  // yet stored.
  auto made = PThing::create(nlohmann::json::array({{{"label", "p"}}, {{"label", "q"}}}));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->size(), 2u);
  EXPECT_TRUE(made->back().isStored());
}

TEST_F(PersistentTest, TransactionRollsBackUnlessCommitted) {
  {
    persistent::Transaction tx(connection);
    ASSERT_TRUE(tx.active());
    // The row is written inside the transaction, and leaving the scope without commit undoes it.
    thing("gone").save();
  }
  EXPECT_TRUE(PThing::find().empty());
  {
    persistent::Transaction tx(connection);
    thing("kept").save();
    EXPECT_TRUE(tx.commit());
  }
  EXPECT_EQ(PThing::find().size(), 1u);
}

TEST_F(PersistentTest, NotADatabaseFailsToOpen) {
  datatest::LogCapture log;
  // 4096 bytes of 'j' have no SQLite header. The open must fail, and the name must not stay
  // registered.
  datatest::writeFile(dir.path() / "junk.db", std::string(4096, 'j'));
  EXPECT_EQ(persistent::openConnection("junk", (dir.path() / "junk.db").string()), nullptr);
  EXPECT_EQ(persistent::connectionNamed("junk"), nullptr);
  EXPECT_TRUE(log.contains("file is not a database"));
}

TEST_F(PersistentTest, EncryptedDatabaseNeedsAnEncryptingBuild) {
  // Where the database must be encrypted, a build without the key call
  // refuses to open it rather than write it in the clear.
  datatest::LogCapture log;
  // Android is a platform where encryption is required, so the open fails here; after the reset a
  // plain database opens. The test expects a SQLite library without the key call.
  engine::platform::setCurrent(engine::platform::Kind::Android);
  EXPECT_EQ(persistent::openConnection("secret", (dir.path() / "secret.db").string()), nullptr);
  EXPECT_TRUE(log.contains("sqlite3 encryption enabled"));
  engine::platform::reset();
  EXPECT_NE(persistent::openConnection("plain", (dir.path() / "plain.db").string()), nullptr);
}

// A commit is in the log once the sync thread has written it: a process
// killed after that keeps it, and the file stays whole.
TEST_F(PersistentTest, AWrittenCommitSurvivesAKilledProcess) {
  // SQLite connections must not be carried across a fork, and the child would have only the
  // forking thread, without any sync thread. Parent and child therefore each open their own.
  persistent::closeAllConnections();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PThing::establish_connection("things", path());
    PThing t = thing("survivor");
    t.note = std::string(5000, 's');
    // _exit ends the child without running the test framework's cleanup. Codes 3 and 4 are normal
    // exits, so the parent's WIFSIGNALED check fails on them.
    if (!t.save()) _exit(3);
    // Returning from save is not enough: without this wait the kill could come before the commit
    // reaches the log.
    PThing::connection()->waitDurable();
    raise(SIGKILL);  // no clean shutdown
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Opening the same file again lets SQLite recover the commit from its log.
  ASSERT_NE(PThing::establish_connection("things", path()), nullptr);
  auto rows = PThing::find("label = ?", {SqlValue("survivor")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].note->size(), 5000u);
  std::string check;
  // A sound file gives the single row "ok"; otherwise the rows describe the damage.
  PThing::connection()->query("PRAGMA integrity_check", {}, [&](sqlite3_stmt* s) {
    check = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  });
  EXPECT_EQ(check, "ok");
}

}  // namespace
