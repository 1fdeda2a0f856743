/*
 * Turns Unix seconds into local calendar values, and Gregorian dates into Chinese lunar ones. A
 * moment is broken down by localTm, and fromTm shifts its fields to calendar counting; week
 * numbers, date texts and day comparisons are read off the resulting DateObj. Two clocks are in
 * use: now takes the server time, while timeTable, and with it todate and lunarToday, takes the
 * device clock, so they can disagree about the day. The lunar part counts days from a fixed start
 * and walks a table of month lengths.
 */
#include "app/utilities/qvDatetime.h"

#include <array>
#include <ctime>

#include <fmt/format.h>

#include "app/utilities/TimeService.h"
#include "engine/Clock.h"

namespace qv::datetime {
namespace {

// std::tm counts years from 1900 and both months and days of the year from 0, so 117, 0 and 4
// become year 2017, month 1 and yearday 5; the weekday already runs from 0 for Sunday. An unknown
// daylight-saving state (negative) is taken as false.
DateObj fromTm(const std::tm& t) {
  DateObj d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  d.weekday = t.tm_wday;
  d.yearday = t.tm_yday + 1;
  d.isdst = t.tm_isdst > 0;
  return d;
}

std::tm localTm(std::int64_t unixTime) {
  std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the array unchecked; validDate tests the month first and relies
// on && to stop there.
int daysInMonth(int y, int m) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && isLeapYear(y)) return 29;
  return kDays[static_cast<std::size_t>(m - 1)];
}

bool validDate(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

}  // namespace

DateObj createDateObj(std::int64_t unixTime) { return fromTm(localTm(unixTime)); }

DateObj dateByOSTime(double unixTime) { return createDateObj(static_cast<std::int64_t>(unixTime)); }

DateObj now() { return createDateObj(static_cast<std::int64_t>(TimeService::getServerTime() / 1000.0)); }

DateObj timeTable() { return createDateObj(engine::clock::wallMillis() / 1000); }

int weeknumberOf(const DateObj& date) {
  const int d = date.yearday - 1;            // day of the year from 0
  const int w = (date.weekday - 6 + 7) % 7;  // days since the last Saturday
  if (d < w) return 0;
  // Full weeks, plus one if the remaining d % 7 days reach back to a Saturday. Friday 13 January
  // 2017 has d = 12 and w = 6, giving 1 + 0 = week 1; the next day has d = 13 and w = 0, giving 1
  // + 1 = week 2.
  return d / 7 + (w <= d % 7 ? 1 : 0);
}

int weeknumber(std::int64_t unixTime) { return weeknumberOf(createDateObj(unixTime)); }

std::string datestr(std::int64_t unixTime) {
  DateObj d = createDateObj(unixTime);
  return fmt::format("{}{:02d}{:02d}", d.year, d.month, d.day);
}

std::string legacyDatestr(std::int64_t unixTime) {
  DateObj d = createDateObj(unixTime);
  return fmt::format("{}{}{}", d.year, d.month, d.day);
}

std::vector<std::tuple<int, int, int>> parseDatestr(const std::string& text) {
  std::vector<std::tuple<int, int, int>> out;
  // Four digits of year plus two to four for month and day; the digit check that follows keeps
  // std::stoi from throwing.
  if (text.size() < 6 || text.size() > 8) return out;
  for (char c : text)
    if (c < '0' || c > '9') return out;
  const int year = std::stoi(text.substr(0, 4));
  const std::string rest = text.substr(4);
  // Every way to cut the rest into a month and a day of one or two digits.
  for (std::size_t monthLen = 1; monthLen <= 2 && monthLen < rest.size(); ++monthLen) {
    const std::string m = rest.substr(0, monthLen), d = rest.substr(monthLen);
    if (d.size() > 2) continue;
    // Two-digit parts written with a leading zero belong to the new form only
    // when both parts have two digits.
    if ((m.size() == 2 && m[0] == '0') || (d.size() == 2 && d[0] == '0')) {
      // In "2017105" the cut 1 + 05 is dropped here, since the old form wrote no leading zeros,
      // and 10 + 5 remains: 5 October.
      if (rest.size() != 4) continue;
    }
    const int month = std::stoi(m), day = std::stoi(d);
    // Drops cuts that are no real day: "2017110" gives only 10 January, as 11 + 0 fails.
    if (validDate(year, month, day)) out.emplace_back(year, month, day);
  }
  return out;
}

bool sameDay(const std::string& text, std::int64_t unixTime) {
  DateObj d = createDateObj(unixTime);
  for (const auto& [y, m, day] : parseDatestr(text))
    if (y == d.year && m == d.month && day == d.day) return true;
  return false;
}

int yearday(std::int64_t unixTime) { return createDateObj(unixTime).yearday; }

int hours(std::int64_t unixTime) { return createDateObj(unixTime).hour; }

std::string dayOfWeek(std::int64_t unixTime) { return std::to_string(createDateObj(unixTime).weekday); }

std::tuple<std::string, std::string, std::string> todate() {
  DateObj d = timeTable();
  return {std::to_string(d.year), fmt::format("{:02d}", d.month), fmt::format("{:02d}", d.day)};
}

std::tuple<int, int, int> extractYMD(long v) {
  return {static_cast<int>(v / 10000), static_cast<int>(v / 100 % 100), static_cast<int>(v % 100)};
}

std::string longDateText(std::int64_t unixTime) {
  std::tm t = localTm(unixTime);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &t);
  return buf;
}

// --- lunar calendar ------------------------------------------------------------

namespace {

// One entry per lunar year from 1921 to 2020: bits 16 and up hold the month
// after which a leap month follows (0: none); the low 12 bits (13 with a leap
// month) hold the months, the first in the highest bit, a set bit for 30 days.
constexpr std::array<std::uint32_t, 100> kLunarYears{
    0xA4B,   0x5164B, 0x6A5,   0x6D4,   0x415B5, 0x2B6,   0x957,   0x2092F, 0x497,   0x60C96, 0xD4A,   0xEA5,   0x50DA9,
    0x5AD,   0x2B6,   0x3126E, 0x92E,   0x7192D, 0xC95,   0xD4A,   0x61B4A, 0xB55,   0x56A,   0x4155B, 0x25D,   0x92D,
    0x2192B, 0xA95,   0x71695, 0x6CA,   0xB55,   0x50AB5, 0x4DA,   0xA5B,   0x30A57, 0x52B,   0x8152A, 0xE95,   0x6AA,
    0x615AA, 0xAB5,   0x4B6,   0x414AE, 0xA57,   0x526,   0x31D26, 0xD95,   0x70B55, 0x56A,   0x96D,   0x5095D, 0x4AD,
    0xA4D,   0x41A4D, 0xD25,   0x81AA5, 0xB54,   0xB6A,   0x612DA, 0x95B,   0x49B,   0x41497, 0xA4B,   0xA164B, 0x6A5,
    0x6D4,   0x615B4, 0xAB6,   0x957,   0x5092F, 0x497,   0x64B,   0x30D4A, 0xEA5,   0x80D65, 0x5AC,   0xAB6,   0x5126D,
    0x92E,   0xC96,   0x41A95, 0xD4A,   0xDA5,   0x20B55, 0x56A,   0x7155B, 0x25D,   0x92D,   0x5192B, 0xA95,   0xB4A,
    0x416AA, 0xAD5,   0x90AB5, 0x4BA,   0xA5B,   0x60A57, 0x52B,   0xA93,   0x40E95};

constexpr std::array<int, 12> kDaysBefore{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<const char*, 10> kStems{"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches{"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<const char*, 12> kAnimals{"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr std::array<const char*, 12> kMonths{"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
constexpr std::array<const char*, 31> kDays{"*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七",
                                            "初八", "初九", "初十", "十一", "十二", "十三", "十四", "十五",
                                            "十六", "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三",
                                            "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

}  // namespace

std::optional<LunarDate> lunarRecord(int year, int month, int day) {
  if (!validDate(year, month, day)) return std::nullopt;
  // Day count from 8 February 1921 (day 1).
  long count = (year - 1921) * 365L + (year - 1921) / 4 + day + kDaysBefore[static_cast<std::size_t>(month - 1)] - 38;
  // The division by 4 counts the leap days of earlier years only; the current year's is added once
  // February is past. Within the table's span every fourth year is a leap year, 2000 included, so
  // no century rule is needed.
  if (year % 4 == 0 && month > 2) ++count;
  // 8 February 1921 gives 8 + 31 - 38 = 1; earlier days fall below 1.
  if (count < 1) return std::nullopt;

  for (std::size_t y = 0; y < kLunarYears.size(); ++y) {
    const std::uint32_t entry = kLunarYears[y];
    const int monthsInYear = entry < 4095 ? 12 : 13;
    const int leap = static_cast<int>(entry >> 16);
    for (int pos = 1; pos <= monthsInYear; ++pos) {
      // Reads the months from the high bit down: 0xA4B starts with bits 1, 0, 1, so its first
      // three months have 30, 29 and 30 days.
      const int length = (entry >> (monthsInYear - pos)) & 1 ? 30 : 29;
      // Whole months are subtracted until the count falls within one; it is then the day of that
      // month, 1 to 30, so index 0 of kDays is not used.
      if (count > length) {
        count -= length;
        continue;
      }
      // Found: the lunar month at position pos, day count.
      const int lunarYear = 1921 + static_cast<int>(y);
      bool isLeap = false;
      int number = pos;
      // The leap month sits at position leap + 1 and repeats the number before it: with leap = 5,
      // position 6 is leap month 5 and position 7 is month 6.
      if (monthsInYear == 13 && pos > leap) {
        isLeap = pos == leap + 1;
        number = pos - 1;
      }
      // The stem repeats every 10 years, the branch and animal every 12, together every 60. 1921
      // gives 1917 % 60 = 57, so stem 7 (辛), branch 9 (酉) and animal 9 (鸡).
      const int cycle = ((lunarYear - 4) % 60 + 60) % 60;
      LunarDate out;
      out.tiangan = kStems[static_cast<std::size_t>(cycle % 10)];
      out.dizhi = kBranches[static_cast<std::size_t>(cycle % 12)];
      out.shuxiang = kAnimals[static_cast<std::size_t>(cycle % 12)];
      out.month = std::string(isLeap ? "闰" : "") + kMonths[static_cast<std::size_t>(number - 1)];
      out.day = kDays[static_cast<std::size_t>(count)];
      return out;
    }
  }
  // The day lies past the last lunar year of the table.
  return std::nullopt;
}

std::optional<std::string> lunarDate(int year, int month, int day) {
  auto r = lunarRecord(year, month, day);
  if (!r) return std::nullopt;
  return fmt::format("{}{}年{}月{}", r->tiangan, r->dizhi, r->month, r->day);
}

std::optional<std::string> lunarToday() {
  DateObj d = timeTable();
  return lunarDate(d.year, d.month, d.day);
}

}  // namespace qv::datetime
