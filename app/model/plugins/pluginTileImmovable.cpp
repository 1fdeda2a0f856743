/*
 * Only the registration is here; binding is inline in the header.
 */
#include "app/model/plugins/pluginTileImmovable.h"

QV_REGISTER_COMPONENT(pluginTileImmovable)
