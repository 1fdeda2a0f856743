/*
 * Swaps mGame6 in as the standard swipe scene's board model.
 */
#include "app/views/scenes/play/sGame6.h"

#include "app/AppBase.h"

#include "app/model/boards/mGame6.h"

QV_REGISTER_VIEW(sGame6)

void sGame6::createMGame() { game = mGame6::create(guanka_, rows, cols, getGameType()); }
