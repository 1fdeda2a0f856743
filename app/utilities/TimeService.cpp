/*
 * Derives server time from a stored stamp plus elapsed monotonic time, and keeps named periods. A
 * sync stores the stamp, the wall clock and the monotonic reading together, and getServerTime
 * measures from these three. A read before any sync fills in the anchor it lacks and keeps it for
 * later reads. PeriodTimer shares none of this state: it works from the device clock and the
 * settings store.
 */
#include "app/utilities/TimeService.h"

#include <ctime>

#include <fmt/format.h>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"

TimeService::State& TimeService::state() {
  static State s;
  return s;
}

void TimeService::reset() { state() = State(); }

// The integer division drops the milliseconds before scaling back: 1234567 becomes 1234000.
double TimeService::wallSecondsMillis() { return static_cast<double>(engine::clock::wallMillis() / 1000) * 1000.0; }

std::int64_t TimeService::getCurrentTime() { return engine::clock::wallMillis() / 1000; }

void TimeService::setServerTS(double ms) {
  auto& s = state();
  s.serverTS = ms;
  s.localTS = wallSecondsMillis();
  // Must be taken along with the stamp, since later reads add the time elapsed since this reading.
  s.ticks = engine::clock::monotonic();
  s.hasSynced = true;
  qv::log::debug("TimeService", ms);
  qv::log::debug("TimeService - ", *s.serverTS, *s.localTS, *s.ticks);
}

double TimeService::getServerTS() {
  auto& s = state();
  if (!s.serverTS) s.serverTS = static_cast<double>(engine::clock::wallMillis());
  qv::log::debug("getServerTS", *s.serverTS);
  return *s.serverTS;
}

double TimeService::getLocalTS() {
  auto& s = state();
  if (!s.localTS) s.localTS = wallSecondsMillis();
  return *s.localTS;
}

double TimeService::getServerTime() {
  auto& s = state();
  if (!s.ticks) s.ticks = engine::clock::monotonic();
  const double now = engine::clock::monotonic();
  // Ticks are seconds and stamps milliseconds. A stamp of 1000000 taken at tick 50.0 and read at
  // tick 52.5 gives 2.5 * 1000 + 1000000 = 1002500.
  if (now >= *s.ticks) return (now - *s.ticks) * 1000.0 + getServerTS();
  qv::log::warn("TimeService::getServerTime invalid ticks!");
  const double wall = wallSecondsMillis();
  // With the monotonic clock behind its anchor, elapsed time comes from the wall clock instead,
  // unless that has gone back too. Callers must expect the -1.
  if (wall < getLocalTS()) {
    qv::log::debug("TimeCheat");
    return -1;
  }
  return wall - getLocalTS() + getServerTS();
}

std::string TimeService::getTodateStr() {
  return qv::datetime::datestr(static_cast<std::int64_t>(getServerTime() / 1000.0));
}

bool TimeService::isTodate(const std::string& dateText) {
  return qv::datetime::sameDay(dateText, static_cast<std::int64_t>(getServerTime() / 1000.0));
}

std::string TimeService::weekday() {
  return qv::datetime::dayOfWeek(static_cast<std::int64_t>(getServerTS() / 1000.0));
}

double PeriodTimer::now() {
  std::time_t t = static_cast<std::time_t>(engine::clock::wallMillis() / 1000);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // gmtime_r clears the daylight saving flag; -1 makes mktime work it out for the local zone. In a
  // zone 8 hours ahead of UTC the result is 28800 below the true epoch seconds.
  utc.tm_isdst = -1;
  return static_cast<double>(std::mktime(&utc));
}

void PeriodTimer::mark(const std::string& name) {
  const double t = now();
  qv::log::debug("PeriodTimer - mark", name, t);
  // The mark is stored under the bare name, so a period must not share its name with another
  // setting.
  GlobalSwitch::set(name, t);
}

void PeriodTimer::setPeriodDuration(const std::string& name, double seconds) {
  qv::log::debug("PeriodTimer - setPeriodDuration", name, seconds);
  GlobalSwitch::set(fmt::format("PeriodTimer_{}_duration", name), seconds);
}

double PeriodTimer::getPeriodDuration(const std::string& name) {
  double d = GlobalSwitch::get<double>(fmt::format("PeriodTimer_{}_duration", name), 0.0);
  qv::log::debug("PeriodTimer - getPeriodDuration", name, d);
  return d;
}

bool PeriodTimer::timeout(const std::string& name) {
  const double markTime = GlobalSwitch::get<double>(name, 0.0);
  const double t = now();
  // A mark of 1000 with a length of 60 times out from 1060 on. With neither stored, both are 0 and
  // the period counts as over.
  const bool out = t >= markTime + getPeriodDuration(name);
  qv::log::debug("PeriodTimer - timeout", name, markTime, t, out);
  return out;
}
