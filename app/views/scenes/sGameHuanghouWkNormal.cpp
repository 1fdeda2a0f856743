/*
 * Registers the weekly-normal scene, whose behaviour comes from tapWkNormal over sGameHuanghou.
 */
#include "app/views/scenes/sGameHuanghouWkNormal.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHuanghouWkNormal)
