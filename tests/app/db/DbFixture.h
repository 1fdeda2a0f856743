#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/db/dbManager.h"
#include "app/libs/bugly/Bugly.h"
#include "app/libs/persistent/Connection.h"
#include "engine/FileUtils.h"
#include "support/DataLayerTestSupport.h"

// A fresh writable folder per test; restart() closes the database and runs
// the start-up's database step again.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(dir.str()); }
  void TearDown() override {
    persistent::closeAllConnections();
    engine::FileUtils::getInstance()->reset();
    setBuglySink({});
  }
  bool restart() {
    persistent::closeAllConnections();
    return dbManager::init();
  }
  std::filesystem::path dbFile() const { return dir.path() / "wdata" / "local.db"; }

  // Column names of a table, straight from SQLite.
  static std::set<std::string> columns(const std::string& table) {
    std::set<std::string> names;
    persistent::connectionNamed("sqlite3")->query(
        "SELECT name FROM pragma_table_info(?)", std::vector<persistent::SqlValue>{persistent::SqlValue(table)},
        [&](sqlite3_stmt* s) { names.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
    return names;
  }

  datatest::TempDir dir;
};
