/*
 * Asks the database once for a current user and keeps the negated answer; it reads false until
 * init() has run.
 */
#include "app/model/player/mPlayer.h"

#include "app/db/dbHelpers.h"
#include "app/utilities/qvLog.h"

namespace {
bool newlyInstalled = false;
}

void mPlayer::init() {
  newlyInstalled = !dbHelpers::getCurUser().has_value();
  qv::log::info("mPlayer::init - isNewlyInstalled:", newlyInstalled);
}

bool mPlayer::isNewlyInstalled() { return newlyInstalled; }
