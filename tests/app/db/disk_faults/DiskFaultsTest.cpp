// The player's data on a disk that fails: a full disk under the settings
// store and the game saves (told once, kept, written with the next step),
// and a data folder or database the game cannot write (the start stops,
// naming the folder and the cause).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FaultyDisk.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/WriteFailureNotice.h"
#include "app/db/dbManager.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/persistent/Connection.h"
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
  }
  void TearDown() override {
    faultydisk::setFailing(false);
    bridges::setToastSink(nullptr);
    RequestWorld::TearDown();
  }
  bool stored(const std::string& key) const {
    for (const json& row : rows("PKVStore")) {
      if (row.value("key", "") == key) return true;
    }
    return false;
  }
  std::vector<std::string> toasts;
};

TEST_F(DiskFaultsTest, SettingsOnAFullDiskAreToldOnceAndWrittenWithTheNextWrite) {
  faultydisk::setFailing(true);
  EXPECT_FALSE(GlobalSwitch::set("a", 1));
  EXPECT_FALSE(GlobalSwitch::set("b", json{{"x", 2}}));
  EXPECT_EQ(toasts, std::vector<std::string>{WriteFailureNotice::kText}) << "told once, not at every write";
  EXPECT_EQ(GlobalSwitch::get("a"), 1) << "the value stays in memory for this run";
  EXPECT_GT(faultydisk::refusedWrites(), 0);

  faultydisk::setFailing(false);
  EXPECT_TRUE(GlobalSwitch::set("c", 3));
  EXPECT_TRUE(stored("a"));
  EXPECT_TRUE(stored("b"));
  EXPECT_TRUE(stored("c"));

  // A later failure is a new one, told again.
  faultydisk::setFailing(true);
  EXPECT_FALSE(GlobalSwitch::set("d", 4));
  EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(DiskFaultsTest, AGameSaveOnAFullDiskFailsIsToldOnceAndTheNextStepSavesIt) {
  const json before = snapshot();
  faultydisk::setFailing(true);
  json failed;
  auto save = [&failed](long long best) {
    failed = nullptr;
    Request::saveGameDataNM(101004000, game(best), {}, [&failed](const Request::Response& r) { failed = r; });
  };
  save(10);
  ASSERT_FALSE(failed.is_null()) << "a save that did not reach the disk is not a success";
  EXPECT_EQ(failed["error"]["errcode"], Request::ERR_DATABASE);
  save(20);
  EXPECT_FALSE(failed.is_null());
  EXPECT_EQ(toasts.size(), 1u);
  EXPECT_EQ(snapshot(), before);

  faultydisk::setFailing(false);
  save(30);
  EXPECT_TRUE(failed.is_null());
  EXPECT_EQ(json::parse(guankaRow(0)["savedNm"].get<std::string>()), game(30));
  EXPECT_EQ(guankaRow(0)["hisBestScoreNm"], 30);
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
    c.plugin->_setSavedGameData(&record);
    c.plugin->_setSavedGameData(&record);
    EXPECT_EQ(toasts, std::vector<std::string>{WriteFailureNotice::kText});

    faultydisk::setFailing(false);
    record.curscore = 20;
    c.plugin->_setSavedGameData(&record);
    EXPECT_EQ(json::parse(guankaRow(0)[c.column].get<std::string>())["curscore"], 20);
    EXPECT_EQ(toasts.size(), 1u);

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
