#pragma once
// The date kit (qv::datetime). Times are Unix times in seconds; calendar
// values are in the device's local time zone.
//
// Date texts: datestr gives year, month and day as "yyyymmdd", month and day
// with two digits, so no two days share a text. Texts stored by earlier
// versions were written without leading zeros ("201715" for 5 January 2017),
// where 15 January and 5 November both gave "2017115"; parseDatestr and
// sameDay read both forms (a short text that fits two days matches both).

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qv::datetime {

struct DateObj {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday to 6 Saturday
  int yearday = 1;  // 1 for 1 January
  bool isdst = false;
};

// The local calendar date and clock time of the moment.
DateObj createDateObj(std::int64_t unixTime);
// The same for a time given with a fraction (taken as a whole number).
DateObj dateByOSTime(double unixTime);
// createDateObj of the current server time.
DateObj now();
// The current local time (device clock) broken down.
DateObj timeTable();

// The number of Saturdays from 1 January of the date's year up to and
// including the date: weeks run Saturday to Friday; days before the year's
// first Saturday are week 0.
int weeknumber(std::int64_t unixTime);
int weeknumberOf(const DateObj& date);

// "yyyymmdd" of the local date (20170105 for 5 January 2017).
std::string datestr(std::int64_t unixTime);
// The text earlier versions stored: no leading zeros ("201715").
std::string legacyDatestr(std::int64_t unixTime);
// The days a stored date text can mean: one for "yyyymmdd" and for most old
// texts, two for an old text that fits two days, none for a text that is no
// date.
std::vector<std::tuple<int, int, int>> parseDatestr(const std::string& text);
// True when the stored text can be the local date of the moment.
bool sameDay(const std::string& text, std::int64_t unixTime);

int yearday(std::int64_t unixTime);
int hours(std::int64_t unixTime);
// "0" (Sunday) to "6" (Saturday).
std::string dayOfWeek(std::int64_t unixTime);
// Today's local year, month and day as texts, month and day with two digits.
std::tuple<std::string, std::string, std::string> todate();
// Year, month and day of a number yyyymmdd.
std::tuple<int, int, int> extractYMD(long yyyymmdd);

// The platform's default long form of a local time, for example
// "Sun Dec 27 12:35:04 2026".
std::string longDateText(std::int64_t unixTime);

// The Chinese lunar date of a Gregorian date, "%s%s年%s月%s" (stem, branch,
// month name, day name), within 8 February 1921 to 11 February 2021; outside
// those bounds nothing.
struct LunarDate {
  std::string shuxiang;  // zodiac animal
  std::string tiangan;   // heavenly stem
  std::string dizhi;     // earthly branch
  std::string month;     // month name, "闰" before a leap month
  std::string day;       // day name
};
std::optional<LunarDate> lunarRecord(int year, int month, int day);
std::optional<std::string> lunarDate(int year, int month, int day);
std::optional<std::string> lunarToday();

}  // namespace qv::datetime
