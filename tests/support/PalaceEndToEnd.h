#pragma once
// What every end-to-end test of the real program stands on: a fixture that
// skips when there is no program to run, sets the headless drivers and
// gives a fresh data folder; a scene of the program run on it; and one query
// on the database the program left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace palacerun {

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // The database the program keeps in the data folder.
  std::string database() const { return dir_.file("wdata/local.db"); }
  // The program run on the data folder with the scene entered by name on
  // {"conf": mode}, the input script, a screenshot of the last frame and
  // any extra arguments; the dumped node tree of that frame. A run that
  // fails or leaves no tree fails the test and gives null.
  nlohmann::json playScene(const std::string& scene, int mode, int frames, const std::string& input,
                           const std::vector<std::string>& extra = {});
  testsupport::TempDir dir_;
};

// Runs sql on the database, its values bound in order as texts; every row's
// columns as texts (NULL as ""). A database that does not open or a
// statement that does not prepare fails the test and gives no rows.
std::vector<std::vector<std::string>> query(const std::string& db, const std::string& sql,
                                            const std::vector<std::string>& values = {});

}  // namespace palacerun
