/*
 * Stores one boolean per panel in the memory settings and recomputes the shared flag from all of
 * them after each change, so open and close cannot leave it out of step.
 */
#include "app/views/scenes/meta/sMainPanels.h"

#include <string>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/qvLog.h"

namespace sMainPanels {

namespace {
bool known(std::string_view panel) {
  for (const char* p : kPanels)
    if (panel == p) return true;
  return false;
}
bool isTrue(const std::string& key) {
  const nlohmann::json v = GlobalSwitch::getMem(key);
  // A missing key or a non-boolean value such as 1 reads as false.
  return v.is_boolean() && v.get<bool>();
}
void refreshUnion() {
  bool any = false;
  for (const char* p : kPanels) any = any || isTrue(p);
  GlobalSwitch::setMem(kHasAnyUIDisplaying, any);
}

void setPanel(std::string_view panel, bool showing) {
  // An unlisted name changes neither its own key nor the shared flag.
  if (!known(panel)) {
    qv::log::error("sMainPanels - unknown panel", std::string(panel));
    return;
  }
  GlobalSwitch::setMem(std::string(panel), showing);
  refreshUnion();
}
}  // namespace

void open(std::string_view panel) { setPanel(panel, true); }

void close(std::string_view panel) { setPanel(panel, false); }

bool isOpen(std::string_view panel) { return isTrue(std::string(panel)); }

bool anyShowing() { return isTrue(kHasAnyUIDisplaying); }

}  // namespace sMainPanels
