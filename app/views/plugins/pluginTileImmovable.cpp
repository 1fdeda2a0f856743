/*
 * Registers pluginTileImmovable as a component; its behaviour is not defined here.
 */
#include "app/views/plugins/pluginTileImmovable.h"

QV_REGISTER_COMPONENT(pluginTileImmovable)
