/*
 * Detects the device kind from the compiler's platform macros on first use and keeps it in one
 * static optional; reset() empties it, so the next current() detects again.
 */
#include "engine/Platform.h"

#include <optional>

namespace engine::platform {
namespace {
std::optional<Kind>& stored() {
  static std::optional<Kind> kind;
  return kind;
}
Kind detect() {
#if defined(__ANDROID__)
  return Kind::Android;
#elif defined(__APPLE__)
  return Kind::Mac;
#else
  return Kind::Other;
#endif
}
}  // namespace

Kind current() {
  auto& k = stored();
  if (!k) k = detect();
  return *k;
}

void setCurrent(Kind kind) { stored() = kind; }
void reset() { stored().reset(); }

}  // namespace engine::platform
