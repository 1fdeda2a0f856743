/*
 * Plugs the counted-tile model and its matching animator into the standard swipe scene through two
 * creation hooks.
 */
#include "app/views/scenes/play/sGame10.h"

#include "app/AppBase.h"

#include "app/model/boards/mGame10.h"
#include "app/views/scenes/play/uiGame10.h"

QV_REGISTER_VIEW(sGame10)

void sGame10::createMGame() { game = mGame10::create(guanka_, rows, cols, getGameType()); }

void sGame10::createUiGame() { createUiGameOf<uiGame10>(); }
