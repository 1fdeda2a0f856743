/*
 * Forwards log calls to a single replaceable sink and drops them while none is set.
 */
#include "app/libs/bugly/Bugly.h"

namespace {
BuglySink& sink() {
  static BuglySink s;
  return s;
}
}  // namespace

void buglyLog(int level, const std::string& tag, const std::string& text) {
  if (sink()) sink()(level, tag, text);
}

void setBuglySink(BuglySink s) { sink() = std::move(s); }
