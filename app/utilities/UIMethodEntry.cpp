/*
 * Forwards listening and dispatching to an event component on one shared object. init must run
 * first, because each call looks that component up and has nothing to forward to without it.
 */
#include "app/utilities/UIMethodEntry.h"

#include "app/components/behavior/Event.h"
#include "app/utilities/qvLog.h"

UIMethodEntry& UIMethodEntry::getInstance() {
  static UIMethodEntry* entry = new UIMethodEntry();  // lives for the process
  return *entry;
}

void UIMethodEntry::init() { addComponent(components::Event::kName); }

std::string UIMethodEntry::addEventListener(const std::string& name, qv::QvListener listener) {
  auto* events = component<components::Event>();
  if (!events) {
    qv::log::error("UIMethodEntry - init first");
    return {};
  }
  // The returned text is the handle that removeEventListener takes together with the name.
  return events->addEventListener(name, std::move(listener));
}

void UIMethodEntry::removeEventListener(const std::string& name, const std::string& handle) {
  // Without the component, removal does nothing and, unlike the other two calls, logs nothing.
  if (auto* events = component<components::Event>()) events->removeEventListener(name, handle);
}

void UIMethodEntry::dispatchEvent(const std::string& name, std::any data) {
  auto* events = component<components::Event>();
  if (!events) {
    qv::log::error("UIMethodEntry - init first");
    return;
  }
  events->dispatchEventPayload(name, std::move(data));
}
