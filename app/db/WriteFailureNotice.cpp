#include "app/db/WriteFailureNotice.h"

#include "app/libs/bridges/bridgeSupport.h"
#include "app/utilities/qvLog.h"

namespace WriteFailureNotice {

namespace {
bool& told() {
  static bool value = false;
  return value;
}
}  // namespace

void failed(const std::string& what) {
  qv::log::error("player data not saved, retried with the next write", what);
  if (told()) return;
  told() = true;
  bridges::toast(kText, 2.0f);
}

void succeeded() { told() = false; }

void reset() { told() = false; }

}  // namespace WriteFailureNotice
