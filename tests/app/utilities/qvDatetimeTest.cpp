/*
 * Checks the calendar helpers against known dates: week numbers, date texts in a padded and an
 * older unpadded form, calendar fields and Chinese lunar dates. The fixture sets the process time
 * zone to UTC, so the local fields the helpers read agree with the Unix times that at() builds.
 * Many of the dates sit on an edge, such as the first Saturday of a year, a text with two readings
 * or the first and last lunar day known.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>
#include <vector>

#include "app/utilities/qvDatetime.h"

namespace {

// Unix time of a local (UTC in these tests) date at noon.
std::int64_t at(int y, int m, int d, int hour = 12) {
  // Zeroing the struct gives minute and second 0; tm counts years from 1900 and months from 0,
  // hence the two subtractions below.
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hour;
  // timegm reads the fields as UTC whatever TZ says, where mktime would apply the local zone.
  return static_cast<std::int64_t>(timegm(&t));
}

class QvDatetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // tzset makes the C library take up the new TZ value.
    tzset();
  }
};

TEST_F(QvDatetimeTest, WeekNumbersRunSaturdayToFriday) {
  struct Case {
    int y, m, d, week;
  };
  // Week n begins on the n-th Saturday, and earlier days are week 0. In 2017 the first Saturday is
  // day 7 of the year, so 30 December, day 364, is (364 - 7) / 7 + 1 = 52.
  const std::vector<Case> cases = {
      {2011, 1, 1, 1},                                             // 1 January is a Saturday
      {2017, 1, 1, 0},                                             // a Sunday, before the first Saturday
      {2017, 1, 6, 0},                                             // Friday
      {2017, 1, 7, 1},                                             // first Saturday
      {2017, 1, 13, 1},                                            // Friday
      {2017, 1, 14, 2},                                            // Saturday
      {2017, 12, 29, 51}, {2017, 12, 30, 52}, {2016, 12, 31, 53},  // leap year, Saturday
      {2021, 1, 2, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qv::datetime::weeknumber(at(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(QvDatetimeTest, DateTextsAreUniquePerDayAndOldTextsAreStillRead) {
  EXPECT_EQ(qv::datetime::datestr(at(2017, 1, 5)), "20170105");
  EXPECT_EQ(qv::datetime::datestr(at(2017, 11, 15)), "20171115");
  EXPECT_NE(qv::datetime::datestr(at(2017, 1, 15)), qv::datetime::datestr(at(2017, 11, 5)));
  EXPECT_EQ(qv::datetime::legacyDatestr(at(2017, 1, 5)), "201715");
  // Without padding, 1 + 15 and 11 + 5 both give "2017115", so the old text cannot tell these two
  // days apart.
  EXPECT_EQ(qv::datetime::legacyDatestr(at(2017, 1, 15)), qv::datetime::legacyDatestr(at(2017, 11, 5)));

  using D = std::vector<std::tuple<int, int, int>>;
  struct Case {
    std::string text;
    D days;
  };
  // Parsing gives a list because an old text may split into month and day in two ways. Each split
  // that is a real date is kept, the one with the shorter month first; a text with a wrong length
  // or a letter gives an empty list.
  const std::vector<Case> cases = {
      {"20170105", {{2017, 1, 5}}},
      {"201715", {{2017, 1, 5}}},
      {"2017115", {{2017, 1, 15}, {2017, 11, 5}}},
      {"2017105", {{2017, 10, 5}}},  // "1" + "05" is not an old text
      {"20171115", {{2017, 11, 15}}},
      {"2017131", {{2017, 1, 31}}},  // 13/1 is no date
      {"2017230", {}},               // 2/30 and 23/0 are no dates
      {"", {}},
      {"2017x15", {}},
      {"201711150", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::datetime::parseDatestr(c.text), c.days) << c.text;
  EXPECT_TRUE(qv::datetime::sameDay("20170105", at(2017, 1, 5)));
  EXPECT_TRUE(qv::datetime::sameDay("201715", at(2017, 1, 5, 23)));
  EXPECT_FALSE(qv::datetime::sameDay("20170105", at(2017, 1, 6)));
}

TEST_F(QvDatetimeTest, CalendarPieces) {
  const auto t = at(2017, 1, 5, 9);
  auto d = qv::datetime::createDateObj(t);
  EXPECT_EQ(d.year, 2017);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 5);
  EXPECT_EQ(d.hour, 9);
  EXPECT_EQ(qv::datetime::yearday(at(2017, 2, 1)), 32);
  EXPECT_EQ(qv::datetime::hours(t), 9);
  EXPECT_EQ(qv::datetime::dayOfWeek(t), "4");
  // The fraction is cut off and not rounded up, so 09:00:00.9 still has second 0.
  EXPECT_EQ(qv::datetime::dateByOSTime(static_cast<double>(t) + 0.9).second, 0);
  EXPECT_EQ(qv::datetime::extractYMD(20170105), std::make_tuple(2017, 1, 5));
  EXPECT_EQ(qv::datetime::longDateText(at(2026, 12, 27, 12) + 35 * 60 + 4), "Sun Dec 27 12:35:04 2026");
}

TEST_F(QvDatetimeTest, LunarDates) {
  struct Case {
    int y, m, d;
    std::string text;
  };
  // 5 January 2017 still belongs to the old lunar year, which ends on the 27th. The leap sixth
  // month starts on 23 July, which puts the start of the seventh month at 22 August.
  const std::vector<Case> cases = {
      {1921, 2, 8, "辛酉年正月初一"},    {2017, 1, 5, "丙申年腊月初八"},  {2017, 1, 28, "丁酉年正月初一"},
      {2017, 7, 23, "丁酉年闰六月初一"}, {2017, 8, 22, "丁酉年七月初一"}, {2020, 1, 25, "庚子年正月初一"},
      {2021, 2, 11, "庚子年腊月三十"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qv::datetime::lunarDate(c.y, c.m, c.d).value_or("none"), c.text) << c.y << "-" << c.m << "-" << c.d;
  EXPECT_EQ(qv::datetime::lunarRecord(2017, 1, 28)->shuxiang, "鸡");
  // One day before the first known date and one day after the last give no value, and neither does
  // a day that is not in the calendar.
  EXPECT_FALSE(qv::datetime::lunarDate(1921, 2, 7).has_value());
  EXPECT_FALSE(qv::datetime::lunarDate(2021, 2, 12).has_value());
  EXPECT_FALSE(qv::datetime::lunarDate(2017, 2, 30).has_value());
}

}  // namespace
