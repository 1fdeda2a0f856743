/*
 * Registers the weekly-skill view; its behaviour comes from the base classes.
 */
#include "app/views/scenes/play/sGameHedao10WkSkill.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHedao10WkSkill)
