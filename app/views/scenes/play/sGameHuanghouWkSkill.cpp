/*
 * Registers the weekly-skill view and adds no behaviour of its own.
 */
#include "app/views/scenes/play/sGameHuanghouWkSkill.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHuanghouWkSkill)
