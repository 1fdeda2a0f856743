/*
 * Registers the weekly-skill scene, whose behaviour comes from tapWkSkill over sGameHuanghou.
 */
#include "app/views/scenes/sGameHuanghouWkSkill.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHuanghouWkSkill)
