/*
 * Registers the weekly-skill tap-group scene as a view.
 */
#include "app/views/scenes/sGameHedao10WkSkill.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHedao10WkSkill)
