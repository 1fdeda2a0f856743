/*
 * Runs mode 10 as a weekly-normal game by pairing the mGame10 model with the uiGame10 animator.
 */
#include "app/views/scenes/sGame10WkNormal.h"

#include "app/AppBase.h"

#include "app/model/mGame10.h"
#include "app/views/scenes/uiGame10.h"
#include "app/views/scenes/weeklyRule.h"

QV_REGISTER_VIEW(sGame10WkNormal)

void sGame10WkNormal::createMGame() {
  // This must come before create, which receives the same guanka_.
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  game = mGame10::create(guanka_, rows, cols, getGameType());
}

void sGame10WkNormal::createUiGame() { createUiGameOf<uiGame10>(); }
