/*
 * Registers the weekly-normal view and adds no behaviour of its own.
 */
#include "app/views/scenes/play/sGameHuanghouWkNormal.h"

#include "app/AppBase.h"

QV_REGISTER_VIEW(sGameHuanghouWkNormal)
