/*
 * Runs mode 10 as a weekly-skill game, with mGame10 as the model and uiGame10 as the animator.
 */
#include "app/views/scenes/sGame10WkSkill.h"

#include "app/AppBase.h"

#include "app/model/mGame10.h"
#include "app/views/scenes/uiGame10.h"
#include "app/views/scenes/weeklyRule.h"

QV_REGISTER_VIEW(sGame10WkSkill)

void sGame10WkSkill::createMGame() {
  // Stale weekly state has to go before the model is built on guanka_.
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  game = mGame10::create(guanka_, rows, cols, getGameType());
}

void sGame10WkSkill::createUiGame() { createUiGameOf<uiGame10>(); }
