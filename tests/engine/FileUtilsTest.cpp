/*
 * Checks how resource names are turned into paths, how files are written and removed, and the
 * platform setting. Names are looked up through the search paths and then the package root, while
 * writing goes to full paths under the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "support/EngineFixture.h"

using engine::FileUtils;

namespace {
class FileUtilsTest : public testsupport::EngineTest {
 protected:
  FileUtils& files() { return *FileUtils::getInstance(); }
};
}  // namespace

TEST_F(FileUtilsTest, SearchPathsInOrderThenThePackageRoot) {
  testsupport::TempDir pkg;
  pkg.write("res/img/a.png", "from res");
  pkg.write("splash/splash_1.png", "splash");
  pkg.write("img/a.png", "from root");
  pkg.write("only.txt", "root only");
  files().setDefaultResourceRootPath(pkg.path());
  // Given with and without a closing slash; the missing one is added.
  files().setSearchPaths({"res/", "splash"});
  EXPECT_EQ(files().getSearchPaths()[1], "splash/");

  // The name exists under res/ and in the root, and the search path wins.
  EXPECT_EQ(files().fullPathForFilename("img/a.png"), pkg.path() + "res/img/a.png");
  EXPECT_EQ(files().getStringFromFile("img/a.png").value(), "from res");
  EXPECT_TRUE(files().isFileExist("splash_1.png"));
  EXPECT_EQ(files().getStringFromFile("only.txt").value(), "root only");
  EXPECT_FALSE(files().isFileExist("splash_2.png"));
  // An empty name gives an empty path and not the package folder.
  EXPECT_EQ(files().fullPathForFilename(""), "");
  EXPECT_FALSE(files().getDataFromFile("missing.bin").has_value());
  // A name cannot climb out of the package.
  EXPECT_EQ(files().fullPathForFilename("../" + std::string("x")), "");
  // Absolute names stand as they are.
  EXPECT_EQ(files().fullPathForFilename(pkg.path() + "only.txt"), pkg.path() + "only.txt");
  EXPECT_TRUE(files().isDirectoryExist("img"));
}

TEST_F(FileUtilsTest, WritableFolderFoldersAndRemoval) {
  EXPECT_EQ(files().getWritablePath(), tmp_.path());
  std::string dir = files().getWritablePath() + "wdata/deep";
  // Creates both levels, wdata and deep, in one call.
  EXPECT_TRUE(files().createDirectory(dir));
  EXPECT_TRUE(files().isDirectoryExist(dir));
  std::string file = dir + "/x.txt";
  EXPECT_TRUE(files().writeStringToFile("hello", file));
  EXPECT_EQ(files().getStringFromFile(file).value(), "hello");
  EXPECT_EQ(files().getFileSize(file), 5);
  EXPECT_TRUE(files().removeFile(file));
  // Removing a file that is already gone reports failure.
  EXPECT_FALSE(files().removeFile(file));
  // Writing does not create missing folders.
  EXPECT_FALSE(files().writeStringToFile("x", tmp_.path() + "no/such/folder/f"));
  // The folder still holds deep, so removal takes its contents along.
  EXPECT_TRUE(files().removeDirectory(files().getWritablePath() + "wdata"));
}

TEST_F(FileUtilsTest, PlatformIsFixedAndSettableByTests) {
  // The value each test expects to start from, whatever another one has set.
  EXPECT_EQ(engine::platform::current(), engine::platform::Kind::Other);
  EXPECT_FALSE(engine::platform::isAndroid());
  EXPECT_FALSE(engine::platform::isIOS());
  engine::platform::setCurrent(engine::platform::Kind::IPad);
  EXPECT_TRUE(engine::platform::isIOS());
  engine::platform::setCurrent(engine::platform::Kind::Android);
  EXPECT_TRUE(engine::platform::isAndroid());
}
