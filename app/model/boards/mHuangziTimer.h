#pragma once
// The prince mode's once-a-day timer, kept in the settings key
// "huangzi_last_date" (server time in seconds of the last start, 0 unset).

class mHuangziTimer {
 public:
  static void beginCountdown();
  // A day (86400 s) has passed since the last start.
  static bool timeUp();
  // The time left in double hours of 7200 s, with a fraction; 0 once up.
  static double remainShichen();
};
