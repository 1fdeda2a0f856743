/*
 * Gives the items array by reference, or one shared empty array that outlives the call.
 */
#include "app/configs/ConfRows.h"

const nlohmann::json& UserConf::items() const {
  static const nlohmann::json kNone = nlohmann::json::array();
  const nlohmann::json* v = field("items");
  return v != nullptr && v->is_array() ? *v : kNone;
}
