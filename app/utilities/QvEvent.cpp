/*
 * Reads an event's payload as JSON, with a null result for absent data.
 */
#include "app/utilities/QvEvent.h"

namespace qv {

const nlohmann::json& QvEvent::json() const {
  // Static, so the returned reference outlives the call.
  static const nlohmann::json kNull;
  if (auto* j = data<nlohmann::json>()) return *j;
  return kNull;
}

nlohmann::json QvEvent::describe() const {
  if (!hasData()) return nullptr;
  if (auto* j = data<nlohmann::json>()) return *j;
  return std::string("<") + _usedata.type().name() + ">";
}

}  // namespace qv
