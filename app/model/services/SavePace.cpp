/*
 * Tells whether a game step may start: it may while the gate is off or no connection exists, a
 * reproducible run waits for the disk first, and otherwise the disk's progress decides.
 */
#include "app/model/services/SavePace.h"

#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace savePace {

namespace {
bool gGated = false;
}  // namespace

bool readyForStep() {
  if (!gGated) return true;
  persistent::Connection* connection = PUser::connection();
  if (connection == nullptr) return true;
  if (engine::random::startSeedFixed() || engine::clock::framesFixed()) {
    connection->waitDurable();
    return true;
  }
  return connection->syncCaughtUp();
}

void setGated(bool on) { gGated = on; }

}  // namespace savePace
