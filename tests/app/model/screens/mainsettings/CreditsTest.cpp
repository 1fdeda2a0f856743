// The credits' sections and the lines they make, and the privacy paragraphs.
#include <gtest/gtest.h>

#include <vector>

#include "app/model/screens/mCredits.h"
#include "app/model/screens/mPrivacyText.h"

namespace {

// Checks two blocks of static text: the credits and the privacy paragraphs. The credits are
// compared first as sections, then as the flat list of lines built from them, where each section
// gives a blank line, a heading, a group line and one line per person. That makes 11 x 3 + 32 = 65
// lines.
TEST(CreditsTest, ElevenSectionsMakeSixtyFiveLines) {
  struct Case {
    const char* heading;
    std::size_t persons;
  };
  // Sections are compared by index, since the heading "配音" occurs four times and cannot serve as a
  // key.
  const std::vector<Case> table = {{"制作&美术&开发", 2}, {"多媒体&宣传&测试", 2},
                                   {"主题曲", 1},         {"配音", 2},
                                   {"配音", 3},           {"配音", 3},
                                   {"配音", 1},           {"测试", 3},
                                   {"发行", 4},           {"啥事都得干的后援团", 9},
                                   {"热心玩家", 2}};
  const auto& sections = mCredits::sections();
  ASSERT_EQ(sections.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(sections[i].heading, table[i].heading) << i;
    EXPECT_EQ(sections[i].persons.size(), table[i].persons) << i;
    for (const auto& p : sections[i].persons) EXPECT_FALSE(p.empty()) << i;
    EXPECT_EQ(sections[i].group.empty(), i == 2) << "only the theme song has no group";
  }

  const auto lines = mCredits::lines();
  ASSERT_EQ(lines.size(), 65u);
  // Top down: a blank line of heading size, the heading, the group, the persons.
  EXPECT_EQ(lines[0].text, "");
  // Size tells the kinds of line apart: 40 for the blank, heading and group lines, 30 for persons.
  EXPECT_EQ(lines[0].size, 40);
  EXPECT_EQ(lines[1].text, "制作&美术&开发");
  EXPECT_EQ(lines[1].size, 40);
  EXPECT_EQ(lines[2].size, 40);
  EXPECT_EQ(lines[3].size, 30);
  EXPECT_EQ(lines[4].size, 30);
  EXPECT_EQ(lines[5].text, "");
  EXPECT_EQ(lines[6].text, "多媒体&宣传&测试");
  // The theme song's group line is empty.
  EXPECT_EQ(lines[11].text, "主题曲");
  // The first two sections take five lines each, so the third starts at 10: blank 10, heading 11,
  // group 12, person 13. An empty group still takes its line.
  EXPECT_EQ(lines[12].text, "");
  EXPECT_EQ(lines[12].size, 40);
  EXPECT_EQ(lines[13].size, 30);
  int persons = 0;
  // The comparison adds 0 or 1, so this counts the lines of size 30.
  for (const auto& l : lines) persons += l.size == 30;
  EXPECT_EQ(persons, 32);
}

TEST(CreditsTest, ThePrivacyStatementHasItsThreeParagraphs) {
  const auto& p = mPrivacyText::paragraphs();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NE(p[0].find("隐私"), std::string::npos);
  EXPECT_NE(p[1].find("自愿"), std::string::npos);
  EXPECT_NE(p[1].find("应允"), std::string::npos);
  EXPECT_NE(p[2].find("第三方"), std::string::npos);
}

}  // namespace
