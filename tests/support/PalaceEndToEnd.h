#pragma once
// What every end-to-end test of the real program stands on: a fixture that
// skips when there is no program to run, sets the headless drivers and
// gives a fresh data folder; and one query on the database the program left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace palacerun {

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override;
  testsupport::TempDir dir_;
};

// Runs sql on the database, its values bound in order as texts; every row's
// columns as texts (NULL as ""). A database that does not open or a
// statement that does not prepare fails the test and gives no rows.
std::vector<std::vector<std::string>> query(const std::string& db, const std::string& sql,
                                            const std::vector<std::string>& values = {});

}  // namespace palacerun
