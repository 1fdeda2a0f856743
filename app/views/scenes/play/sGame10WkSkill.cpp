/*
 * Gives the weekly skill scene the counted-tile model and the animator that goes with it.
 */
#include "app/views/scenes/play/sGame10WkSkill.h"

#include "app/AppBase.h"

#include "app/model/boards/mGame10.h"
#include "app/model/rules/weeklyRule.h"
#include "app/views/scenes/play/uiGame10.h"

QV_REGISTER_VIEW(sGame10WkSkill)

void sGame10WkSkill::createMGame() {
  // Must run before the model is created from the same guanka_.
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  game = mGame10::create(guanka_, rows, cols, getGameType());
}

void sGame10WkSkill::createUiGame() { createUiGameOf<uiGame10>(); }
