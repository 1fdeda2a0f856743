#pragma once
// A function that takes part in the profiler, for the profiler's tests. It
// stands here because the profiler skips every source under a path that
// matches "app.libs", which the profiler's own test folder does.
#include "app/libs/devtools/ProfSimple.h"

namespace testsupport {

inline void profiled(double* now) {
  PROF_SIMPLE_SCOPE();
  *now += 0.125;
}

}  // namespace testsupport
