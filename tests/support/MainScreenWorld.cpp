/*
 * Builds the main screen's world on the request world and takes it down in the opposite order.
 * recordEntries swaps in a loading factory that notes each entry.
 */
#include "support/MainScreenWorld.h"

#include "app/db/GlobalSwitch.h"
#include "engine/FileUtils.h"

namespace testsupport {

void MainScreenWorld::SetUp() {
  RequestWorld::SetUp();
  engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
}

void MainScreenWorld::TearDown() {
  // The recording factory captures this fixture, so it is dropped before the members go.
  AppBase::setLoadingFactory({});
  // The scenes leave (and write what they keep) before the application and
  // the player's stores go.
  director().reset();
  app_.reset();
  RequestWorld::TearDown();
}

void MainScreenWorld::startPlayer() {
  registerPlayer();
  for (const char* key : {"xinxiu", "davuduzi", "huanghou", "huangzi", "moshen"})
    GlobalSwitch::set(std::string("MainGuide_") + key, true);
  app_ = std::make_unique<AppBase>();
}

void MainScreenWorld::recordEntries() {
  AppBase::setLoadingFactory(
      [this](const std::string& name, const nlohmann::json& options, std::function<void()> done) {
        entered.push_back({name, options});
        // Only names that begin with sMain go on; for others done is not called.
        if (name.rfind("sMain", 0) == 0) done();
      });
}

}  // namespace testsupport
