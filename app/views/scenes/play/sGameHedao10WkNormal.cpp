/*
 * Registers the weekly-normal view; its behaviour comes from the base classes.
 */
#include "app/views/scenes/play/sGameHedao10WkNormal.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHedao10WkNormal)
