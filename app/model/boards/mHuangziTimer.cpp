/*
 * Measures the day from one stored start time, in whole seconds of server time, so the countdown
 * carries on between runs.
 */
#include "app/model/boards/mHuangziTimer.h"

#include <algorithm>
#include <cmath>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/TimeService.h"

namespace {
constexpr const char* kKey = "huangzi_last_date";
constexpr double kDay = 86400;
constexpr double kShichen = 7200;

double now() { return std::floor(TimeService::getServerTimeInSec()); }
double last() { return GlobalSwitch::get<double>(kKey, 0); }
}  // namespace

void mHuangziTimer::beginCountdown() { GlobalSwitch::set(kKey, static_cast<long long>(now())); }

bool mHuangziTimer::timeUp() { return now() - last() >= kDay; }

// 64800 s after the start, 21600 s remain, which is 3 double hours.
double mHuangziTimer::remainShichen() { return std::max(0.0, kDay - (now() - last())) / kShichen; }
