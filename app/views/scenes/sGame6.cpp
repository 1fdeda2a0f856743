/*
 * Registers the scene and builds its mGame6 model from the level, board size and game type.
 */
#include "app/views/scenes/sGame6.h"

#include "app/AppBase.h"

#include "app/model/mGame6.h"

QV_REGISTER_VIEW(sGame6)

void sGame6::createMGame() { game = mGame6::create(guanka_, rows, cols, getGameType()); }
