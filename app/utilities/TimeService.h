#pragma once
// "Now" on the publisher's server clock, in milliseconds since the epoch: the
// last stamp received from the SDK plus the time elapsed since it on the
// process's monotonic clock, which the device's date setting cannot move.
// Before the first stamp the wall clock at the first read stands in.
//
// Clocks: engine::clock::monotonic() (elapsed time) and
// engine::clock::wallMillis() (the device's wall clock).

#include <cstdint>
#include <optional>
#include <string>

class TimeService {
 public:
  // Records a server stamp (milliseconds).
  static void setServerTS(double ms);
  // The current server time in milliseconds (may carry a fraction), or -1
  // when the process clock went back and the wall clock is also behind the
  // moment of the last stamp.
  static double getServerTime();
  static double getServerTimeInSec() { return getServerTime() / 1000.0; }
  // The last stamp, not advanced (the wall clock of the first call when none
  // was received).
  static double getServerTS();
  static double getLocalTS();
  // The date text of the current server time (qv::datetime::datestr).
  static std::string getTodateStr();
  // True when a stored date text (either form that qv::datetime reads) is
  // today's date by the server time. Every stored date key is compared
  // through here, never as text against getTodateStr().
  static bool isTodate(const std::string& dateText);
  // The device's wall clock in whole seconds.
  static std::int64_t getCurrentTime();
  static bool has_sync() { return state().hasSynced; }
  // The weekday digit of the last stamp in local time, "0" (Sunday) to "6".
  static std::string weekday();

  // Back to the state of a fresh run (tests).
  static void reset();

 private:
  struct State {
    std::optional<double> serverTS;
    std::optional<double> localTS;
    std::optional<double> ticks;
    bool hasSynced = false;
  };
  static State& state();
  static double wallSecondsMillis();
};

// Named periods kept in the settings store: the mark time under the name N and
// the length under "PeriodTimer_N_duration", both in seconds.
class PeriodTimer {
 public:
  static void mark(const std::string& name);
  static void setPeriodDuration(const std::string& name, double seconds);
  static double getPeriodDuration(const std::string& name);
  // True when now is at or after the mark (0 when unset) plus the length.
  static bool timeout(const std::string& name);
  // The clock: the current UTC date and time read as if it were local time,
  // in seconds (only differences are used).
  static double now();
};
