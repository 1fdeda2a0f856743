/*
 * Runs the real program for a scene and reads back what it left, as a node tree or as database
 * rows. Problems are reported with ADD_FAILURE, which lets the calling test go on, so callers get
 * null or no rows and must cope with them.
 */
#include "support/PalaceEndToEnd.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

namespace palacerun {

void EndToEndTest::SetUp() {
  if (palaceBinary().empty()) GTEST_SKIP() << "no palace program next to the test";
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
}

nlohmann::json EndToEndTest::playScene(const std::string& scene, int mode, int frames, const std::string& input,
                                       const std::vector<std::string>& extra) {
  // The mode goes in as a bare number: mode 3 gives {"conf": 3}.
  const std::string options = "{\"conf\": " + std::to_string(mode) + "}";
  std::vector<std::string> args = {"--scene", scene, "--options", options, "--screenshot", dir_.file(scene + ".png")};
  args.insert(args.end(), extra.begin(), extra.end());
  auto tree = runPalace(dir_.path(), frames, input, args);
  // Two failures meet here: no value when the run or its dump is missing, a discarded value when
  // the dump is not valid JSON.
  if (!tree || tree->is_discarded()) {
    ADD_FAILURE() << scene << " did not run to its end or left no node tree";
    return nullptr;
  }
  return *tree;
}

std::vector<std::vector<std::string>> query(const std::string& db, const std::string& sql,
                                            const std::vector<std::string>& values) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db;
    // SQLite can hand out a handle even when opening fails, so it is closed here too.
    sqlite3_close(h);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(h) << ": " << sql;
  } else {
    // SQLite numbers parameters from 1, so values[0] binds to the first.
    for (std::size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
      rows.push_back(std::move(row));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

}  // namespace palacerun
