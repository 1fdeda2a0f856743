/*
 * Checks path splitting and joining, Chinese numerals, splitting text by character and the
 * platform queries, mostly from tables of input and expected result. Inputs that have no answer,
 * such as an empty path or a number out of range, must give no value. The platform test changes a
 * setting shared by the process, so it resets it at the start and at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/utilities/qvLocale.h"
#include "app/utilities/qvPath.h"
#include "app/utilities/qvPlatform.h"
#include "engine/Platform.h"

namespace {

TEST(QvPathTest, SplitJoinSetext) {
  struct Case {
    std::string path;
    std::optional<std::string> dir;
    std::string name;
    std::optional<std::string> ext;
  };
  // The last slash ends the folder, and only a dot after it starts an extension, so "dir.v2/file"
  // has none. In ".hidden" the name is empty and all the rest is extension.
  const std::vector<Case> cases = {
      {"spsheet/shouye", "spsheet", "shouye", std::nullopt}, {"img/a.b.png", "img", "a.b", "png"},
      {"shouye.plist", std::nullopt, "shouye", "plist"},     {"a/b/.hidden", "a/b", "", "hidden"},
      {"dir.v2/file", "dir.v2", "file", std::nullopt},
  };
  for (const auto& c : cases) {
    auto s = qv::path::split(c.path);
    // ASSERT ends the test here, since the lines below dereference the result.
    ASSERT_TRUE(s.has_value()) << c.path;
    EXPECT_EQ(s->dir, c.dir) << c.path;
    EXPECT_EQ(s->name, c.name) << c.path;
    EXPECT_EQ(s->ext, c.ext) << c.path;
  }
  EXPECT_FALSE(qv::path::split("").has_value());
  EXPECT_EQ(qv::path::setext("spsheet/shouye", ".plist"), "spsheet/shouye.plist");
  // An existing extension is replaced; a path without one gets it appended.
  EXPECT_EQ(qv::path::setext("music/bg.aac", ".m4a"), "music/bg.m4a");
  EXPECT_EQ(qv::path::setext("shouye", ".png"), "shouye.png");
  EXPECT_FALSE(qv::path::setext("", ".png").has_value());
  // Absent parts are skipped and leave no stray slash.
  EXPECT_EQ(qv::path::join({std::nullopt, "file.png"}), "file.png");
  EXPECT_EQ(qv::path::join({"a", std::nullopt, "b", "c.txt"}), "a/b/c.txt");
}

TEST(QvLocaleTest, ChineseNumerals) {
  struct Case {
    long n;
    std::string text;
  };
  // Zeros inside a number are not spoken, so 101 is written as hundred-one. A leading ten has no
  // "one" before it (12), but a ten after a hundred does (110). The range ends at 99999.
  const std::vector<Case> cases = {
      {0, "零"},         {7, "柒"},        {10, "拾"},      {12, "拾贰"},
      {15, "拾伍"},      {20, "贰拾"},     {101, "壹佰壹"}, {105, "壹佰伍"},
      {110, "壹佰壹拾"}, {3008, "叁仟捌"}, {10000, "壹万"}, {99999, "玖万玖仟玖佰玖拾玖"},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::locale::getChineseNum(c.n).value_or("refused"), c.text) << c.n;
  EXPECT_FALSE(qv::locale::getChineseNum(100000).has_value());
  EXPECT_FALSE(qv::locale::getChineseNum(-1).has_value());
}

TEST(QvLocaleTest, Characters) {
  EXPECT_EQ(qv::locale::getCharList("a是b"), (std::vector<std::string>{"a", "是", "b"}));
  // A stray continuation byte becomes an entry of its own, and a sequence cut short stays together
  // as one piece, so no byte is lost.
  EXPECT_EQ(qv::locale::getCharList("\x80z"), (std::vector<std::string>{"\x80", "z"}));
  EXPECT_EQ(qv::locale::getCharList("x\xe6\x98"), (std::vector<std::string>{"x", "\xe6\x98"}));  // cut short at the end
  // Whole characters are reversed; reversing the bytes would break the three-byte ones.
  EXPECT_EQ(qv::locale::reverseChineseString("甲乙c"), "c乙甲");
  EXPECT_EQ(qv::locale::splitstring("甲乙丙丁戊", 2), (std::vector<std::string>{"甲乙", "丙丁", "戊"}));
  EXPECT_TRUE(qv::locale::splitstring("").empty());
  // Empty fields at the front and in the middle are kept, but none is added after a final
  // separator.
  EXPECT_EQ(qv::locale::splitstringbychar(",a,,b,", ','), (std::vector<std::string>{"", "a", "", "b"}));
}

TEST(QvPlatformTest, DesktopAnswersFalseAndTestsMaySetThePlatform) {
  engine::platform::reset();
  EXPECT_FALSE(qv::platform::isAndroid());
  EXPECT_FALSE(qv::platform::isIOS());
  EXPECT_FALSE(qv::platform::isSim());
  EXPECT_EQ(qv::platform::version(), "2.1.7");
  // With Mac as the current platform, isSim answers true.
  engine::platform::setCurrent(engine::platform::Kind::Mac);
  EXPECT_TRUE(qv::platform::isSim());
  engine::platform::setCurrent(engine::platform::Kind::IPad);
  EXPECT_TRUE(qv::platform::isIOS());
  engine::platform::reset();
  EXPECT_FALSE(qv::platform::fullPathForFilename("").has_value());
  EXPECT_FALSE(qv::platform::fullPathForFilename("no/such/file.png").has_value());
}

}  // namespace
