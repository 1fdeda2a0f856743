/*
 * Tests the file log by its real output: a test logs something, reads qvlog.txt back and compares
 * the lines. The fixture gives each test its own folder, holds the process clock at 12.25 so the
 * time field is constant, and opens the log there. The open file and the level in config are
 * shared by the whole process, so TearDown closes the log and sets the level back to 0; tests that
 * expect info or debug lines raise it themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <vector>

#include "app/config.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list just as an empty file does, so a test that cares about the
// difference must check that the file exists.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QvLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qvlog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left under the same name. The folder then does not
    // exist, so open has to create both it and "data".
    fs::remove_all(dir_);
    engine::clock::setProcessTimeSource([] { return 12.25; });
    qv::log::open(dir_ / "data");
  }
  void TearDown() override {
    // The log is closed before its folder is deleted, so no open file is left inside it.
    qv::log::close();
    config::QVLOG_LEVEL = 0;
    engine::clock::setProcessTimeSource({});
    fs::remove_all(dir_);
  }
  std::vector<std::string> lines() { return readLines(dir_ / "data" / "qvlog.txt"); }

  fs::path dir_;
};

TEST_F(QvLogTest, OpenCreatesTheFolderAndAnEmptyFile) {
  EXPECT_TRUE(fs::exists(dir_ / "data" / "qvlog.txt"));
  EXPECT_EQ(qv::log::filePath(), dir_ / "data" / "qvlog.txt");
  qv::log::info("not written at level 0");
  EXPECT_TRUE(lines().empty());
}

TEST_F(QvLogTest, WritesTheFiveFields) {
  // The call below and __LINE__ must stay on one source line, because the log records the line of
  // the call. The formatter is switched off there so that it cannot split them.
  config::QVLOG_LEVEL = 3;
  // clang-format off
  qv::log::info("GlobalSwitch - setMemKV", "OK", 3); const unsigned line = __LINE__;
  // clang-format on
  auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  // The fields are the tag, the time with five decimals, the line number, the file name without
  // its folder and the values as a JSON array.
  EXPECT_EQ(written[0],
            "QV_I|12.25000|" + fmt::format("{:3d}", line) + "|qvLogTest.cpp|[\"GlobalSwitch - setMemKV\",\"OK\",3]");
}

TEST_F(QvLogTest, LevelsDecideWhichLinesAreWritten) {
  struct Case {
    int level;
    std::vector<std::string> tags;
  };
  // Info lines start at level 3 and debug lines at level 4. The loop makes three info calls and
  // two debug calls, which gives the repeated tags.
  const std::vector<Case> cases = {
      // Errors and warnings reach the file at every level.
      {0, {"QV_E", "QV_W"}},
      {1, {"QV_E", "QV_W"}},
      {2, {"QV_E", "QV_W"}},
      {3, {"QV_E", "QV_W", "QV_I", "QV_I", "QV_I"}},
      {4, {"QV_E", "QV_W", "QV_I", "QV_I", "QV_I", "QV_D", "QV_D"}},
  };
  for (const auto& c : cases) {
    // Clearing first keeps the lines of the previous level out of this count.
    qv::log::clear();
    config::QVLOG_LEVEL = c.level;
    qv::log::error("e");
    qv::log::warn("w");
    qv::log::info("i");
    qv::log::infof("i%d", 1);
    qv::log::printI("p");
    qv::log::debug("d");
    qv::log::debugf("d%s", "x");
    std::vector<std::string> tags;
    for (const auto& l : lines()) tags.push_back(l.substr(0, 4));
    EXPECT_EQ(tags, c.tags) << "level " << c.level;
  }
}

TEST_F(QvLogTest, FormattingOperationsLogOneText) {
  config::QVLOG_LEVEL = 4;
  qv::log::infof("AppBase - enter scene:%s", std::string("sGame"));
  qv::log::debugf("%d of %s", 3, "five");
  qv::log::printI("item %d", 101003001);
  auto written = lines();
  ASSERT_EQ(written.size(), 3u);
  EXPECT_TRUE(written[0].ends_with("|qvLogTest.cpp|[\"AppBase - enter scene:sGame\"]")) << written[0];
  EXPECT_TRUE(written[1].ends_with("|[\"3 of five\"]")) << written[1];
  // printI records no call site: the line field holds 999 and the file field is empty.
  EXPECT_EQ(written[2], "QV_I|12.25000|999||[\"item 101003001\"]");
}

TEST_F(QvLogTest, LineNumberIsRightAlignedInThreePlaces) {
  config::QVLOG_LEVEL = 3;
  // writeLine takes the line number and path directly, so both can be chosen. Three places are a
  // minimum: 7 gets two spaces in front, while 1234 is written whole.
  qv::log::writeLine(qv::log::kInfo, 7, "/some/dir/a.cpp", "[]");
  qv::log::writeLine(qv::log::kInfo, 1234, "b.cpp", "[]");
  auto written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], "QV_I|12.25000|  7|a.cpp|[]");
  EXPECT_EQ(written[1], "QV_I|12.25000|1234|b.cpp|[]");
}

TEST_F(QvLogTest, RendersNestedRecordsAndObjects) {
  config::QVLOG_LEVEL = 3;
  nlohmann::json record = {{"itemid", 101003001}, {"dnum", -5}, {"tags", {"a", "b"}}};
  int object = 0;
  qv::log::info("row", record, true, 1.5, std::string_view("view"), nullptr);
  qv::log::info("object", &object);
  auto written = lines();
  ASSERT_EQ(written.size(), 2u);
  // The keys come out in alphabetical order because the JSON library's default object is a sorted
  // map, not in the order written above.
  EXPECT_TRUE(written[0].ends_with(
      "[\"row\",{\"dnum\":-5,\"itemid\":101003001,\"tags\":[\"a\",\"b\"]},true,1.5,\"view\",null]"))
      << written[0];
  // The address differs from run to run, so only its beginning is compared.
  EXPECT_NE(written[1].find("<object 0x"), std::string::npos) << written[1];
}

TEST_F(QvLogTest, AFormatThatDoesNotFitItsValuesStillLogs) {
  config::QVLOG_LEVEL = 3;
  // The text does not fit %d, so the format string is logged as it stands and the value is left
  // out; the call must not throw.
  qv::log::infof("%d apples", "three");
  auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(written[0].ends_with("[\"%d apples\"]")) << written[0];
}

TEST_F(QvLogTest, ClearLeavesOneFileWithOnlyLaterLines) {
  config::QVLOG_LEVEL = 3;
  qv::log::info("first run");
  qv::log::clear();
  qv::log::info("second run");
  auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(written[0].ends_with("[\"second run\"]"));
  // A second open (a new start) empties the file again.
  qv::log::open(dir_ / "data");
  EXPECT_TRUE(lines().empty());
}

TEST_F(QvLogTest, AFileThatCannotBeOpenedIsAnAssertionError) {
  qv::log::close();
  // A folder with the log's name makes opening fail without relying on file permissions.
  fs::create_directories(dir_ / "blocked" / "qvlog.txt");  // a folder in the file's place
  EXPECT_THROW(qv::log::open(dir_ / "blocked"), qv::AssertionError);
  EXPECT_TRUE(qv::log::filePath().empty());
  // The failed open leaves no current file, so clear has nothing to reopen and throws as well.
  EXPECT_THROW(qv::log::clear(), qv::AssertionError);
}

}  // namespace
