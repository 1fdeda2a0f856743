// The player's data on a disk that fails: a full disk under the settings
// store and the game saves (told once, kept, written once the disk has room),
// and a data folder or database the game cannot write (the start stops,
// naming the folder and the cause).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "FaultyDisk.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PUser.h"
#include "app/db/WriteFailureNotice.h"
#include "app/db/dbManager.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/persistent/DeferredLog.h"
#include "app/model/player/User.h"
#include "app/model/plugins/pluginGameNM.h"
#include "app/model/plugins/pluginGameWkNormal.h"
#include "app/model/plugins/pluginGameWkSkill.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "engine/FileUtils.h"
#include "support/RecordingHandler.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json game(long long best) { return {{"bestscore", best}, {"curscore", best}, {"layout", json::array({1, 2})}}; }

class DiskFaultsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    faultydisk::install();
    WriteFailureNotice::reset();
    RequestWorld::SetUp();
    bridges::setToastSink([this](const std::string& text, float, const std::string&) { toasts.push_back(text); });
    registerPlayer();
    settle();  // the player's first rows are on the disk before it fails
  }
  void TearDown() override {
    faultydisk::setFailing(false);
    bridges::setToastSink(nullptr);
    RequestWorld::TearDown();
  }
  // The sync thread has tried the disk with everything committed so far.
  static void settle() { PUser::connection()->waitDurable(); }
  static std::size_t queued() {
    return persistent::deferredlog::queuedBytes((PUser::connection()->path() + "-wal").c_str());
  }
  // The first column of every row of sql, read from the file by a
  // connection of its own (only once nothing is queued).
  static std::vector<std::string> onDisk(const std::string& sql) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(PUser::connection()->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
          const unsigned char* text = sqlite3_column_text(stmt, 0);
          values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return values;
  }
  static bool storedOnDisk(const std::string& key) {
    return !onDisk("SELECT key FROM PKVStore WHERE key = '" + key + "'").empty();
  }
  std::vector<std::string> toasts;
};

// A commit only queues its frames for the log: the refusal comes from the
// sync thread and is told with the next write; what the disk refused stays
// queued and reaches the file with the first sync the disk takes.
TEST_F(DiskFaultsTest, SettingsOnAFullDiskAreToldOnceKeptAndWrittenOnceTheDiskHasRoom) {
  faultydisk::setFailing(true);
  EXPECT_TRUE(GlobalSwitch::set("a", 1));
  settle();
  EXPECT_TRUE(GlobalSwitch::set("b", json{{"x", 2}}));
  settle();
  EXPECT_TRUE(GlobalSwitch::set("b2", 5));
  settle();
  EXPECT_EQ(toasts, std::vector<std::string>{WriteFailureNotice::kText}) << "told once, not at every write";
  EXPECT_EQ(GlobalSwitch::get("a"), 1) << "the value stays in memory for this run";
  EXPECT_GT(faultydisk::refusedWrites(), 0);
  EXPECT_GT(queued(), 0u) << "the refused frames wait for the next sync";

  faultydisk::setFailing(false);
  EXPECT_TRUE(GlobalSwitch::set("c", 3));
  settle();
  EXPECT_EQ(queued(), 0u);
  for (const char* key : {"a", "b", "b2", "c"}) EXPECT_TRUE(storedOnDisk(key)) << key;

  // A later failure is a new one, told again.
  EXPECT_TRUE(GlobalSwitch::set("c2", 3));
  faultydisk::setFailing(true);
  EXPECT_TRUE(GlobalSwitch::set("d", 4));
  settle();
  EXPECT_TRUE(GlobalSwitch::set("e", 5));
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(DiskFaultsTest, AGameSaveOnAFullDiskIsToldOnceKeptAndTheDiskGetsTheLastStep) {
  faultydisk::setFailing(true);
  json failed;
  auto save = [&failed](long long best) {
    failed = nullptr;
    Request::saveGameDataNM(101004000, game(best), {}, [&failed](const Request::Response& r) { failed = r; });
    settle();
  };
  save(10);
  EXPECT_TRUE(failed.is_null()) << "answered once queued, as every save";
  EXPECT_TRUE(toasts.empty());
  save(20);
  save(25);
  EXPECT_EQ(toasts.size(), 1u) << "told with the next step, once";
  EXPECT_EQ(json::parse(guankaRow(0)["savedNm"].get<std::string>()), game(25)) << "every read sees the last step";
  EXPECT_GT(queued(), 0u);

  faultydisk::setFailing(false);
  save(30);
  EXPECT_TRUE(failed.is_null());
  EXPECT_EQ(queued(), 0u);
  const std::vector<std::string> stored = onDisk("SELECT savedNm FROM PGuanka WHERE itemid = 101004000");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(json::parse(stored[0]), game(30));
  EXPECT_EQ(guankaRow(0)["hisBestScoreNm"], 30);
  EXPECT_EQ(toasts.size(), 1u);
}

// The persistence plug-ins a game saves through tell a save that failed, on
// a full disk and from a handler that refuses it (one toast for a run of
// failures), and their next save stores the whole game.
TEST_F(DiskFaultsTest, APluginsFailedSaveIsToldOnceAndTheNextSaveStoresIt) {
  struct Case {
    std::shared_ptr<pluginGamePersistence> plugin;
    const char* column;
  };
  const Case cases[] = {{std::make_shared<pluginGameNM>(), "savedNm"},
                        {std::make_shared<pluginGameWkNormal>(), "savedWkNormal"},
                        {std::make_shared<pluginGameWkSkill>(), "savedWkSkill"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    toasts.clear();
    c.plugin->guanka = CurUser->getGuankaByItemid(101004000);
    ASSERT_TRUE(c.plugin->guanka);
    SavedGame record;
    record.bestscore = 10;
    record.curscore = 10;
    faultydisk::setFailing(true);
    for (int i = 0; i < 3; ++i) {
      c.plugin->_setSavedGameData(&record);
      settle();
    }
    EXPECT_EQ(toasts, std::vector<std::string>{WriteFailureNotice::kText});

    faultydisk::setFailing(false);
    record.curscore = 20;
    c.plugin->_setSavedGameData(&record);
    settle();
    EXPECT_EQ(
        json::parse(
            onDisk(std::string("SELECT ") + c.column + " FROM PGuanka WHERE itemid = 101004000").at(0))["curscore"],
        20);
    EXPECT_EQ(toasts.size(), 1u);
    c.plugin->_setSavedGameData(&record);  // the disk took the log again: a later failure is new

    // Another handler's refusal is told as well, as a new failure.
    auto refusing = std::make_shared<testsupport::RecordingHandler>();
    refusing->next = Request::failure(Request::ERR_BAD_ARGUMENT, "refused");
    Request::setHandler(refusing);
    c.plugin->_setSavedGameData(&record);
    EXPECT_EQ(toasts.size(), 2u);
    Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
    c.plugin->_setSavedGameData(&record);
  }
}

// A data folder that cannot be made (a file stands in its place) and a
// database the game could only read stop the start with the path and the
// cause. (A damaged file is set aside instead: dbManagerTest.)
TEST_F(DiskFaultsTest, AFolderOrDatabaseThatCannotBeWrittenStopsTheStartWithItsReason) {
  RequestWorld::TearDown();
  persistent::closeAllConnections();
  const fs::path root = fs::temp_directory_path() / ("palace_ro_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  auto* files = engine::FileUtils::getInstance();
  const std::string saved = files->getWritablePath();
  files->setWritablePath(root.string() + "/");
  std::ofstream(root / "wdata") << "not a folder";
  EXPECT_THROW(dbManager::init(), qv::AssertionError);
  EXPECT_NE(dbManager::lastError().find((root / "wdata").string()), std::string::npos) << dbManager::lastError();

  fs::remove(root / "wdata");
  fs::create_directories(root / "wdata");

  // A read-only folder: first empty, then holding a good database made
  // before it turned read-only.
  faultydisk::setReadOnly(true);
  EXPECT_FALSE(dbManager::init());
  EXPECT_NE(dbManager::lastError().find("local.db"), std::string::npos) << dbManager::lastError();
  faultydisk::setReadOnly(false);
  ASSERT_TRUE(dbManager::init());
  persistent::closeAllConnections();
  faultydisk::setReadOnly(true);
  EXPECT_FALSE(dbManager::init());
  EXPECT_NE(dbManager::lastError().find("local.db"), std::string::npos) << dbManager::lastError();
  faultydisk::setReadOnly(false);

  persistent::closeAllConnections();
  files->setWritablePath(saved);
  fs::remove_all(root);
  RequestWorld::SetUp();
  registerPlayer();
}

}  // namespace
