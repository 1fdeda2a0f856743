#pragma once
// The main screen's world: the player world of the request tests on the
// game's package (its folder on the search path) and, once the test has set
// its tables, a registered player past the map's first guides (they have
// tests of their own) and an application object to enter screens through.
// The screens end with the director before the world goes.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "support/RequestTestSupport.h"

namespace testsupport {

class MainScreenWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers the player, marks the map's guides done and makes the
  // application.
  void startPlayer();
  // From now on every screen entered through the loading factory is recorded
  // in `entered`; only the main screens are entered for real.
  void recordEntries();

  struct Entered {
    std::string name;
    nlohmann::json options;
  };
  std::vector<Entered> entered;
  std::unique_ptr<AppBase> app_;
};

}  // namespace testsupport
