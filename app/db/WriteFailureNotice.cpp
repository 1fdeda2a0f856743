#include "app/db/WriteFailureNotice.h"

#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/persistent/Connection.h"
#include "app/utilities/qvLog.h"

namespace WriteFailureNotice {

namespace {
bool& told() {
  static bool value = false;
  return value;
}
// The last check found the disk refusing the log.
bool& refusing() {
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

void succeeded() {
  if (!refusing()) told() = false;
}

void checkDisk(persistent::Connection* connection) {
  if (connection == nullptr) return;
  if (connection->takeSyncFailure()) failed("write of the write-ahead log");
  const bool now = connection->syncFailing();
  // The disk took the log again: a later failure is a new one.
  if (refusing() && !now) told() = false;
  refusing() = now;
}

void reset() {
  told() = false;
  refusing() = false;
}

}  // namespace WriteFailureNotice
