/*
 * Ties event listeners to the time a node spends in its scene. Registrations go into two maps by
 * event name, each record holding what is needed to undo it. The host node's events come through
 * onHostNodeEvent, which on exit empties both maps by way of removeAll and then calls the exit
 * callback.
 */
#include "app/views/plugins/pluginEvent.h"

#include "app/QVView.h"
#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/utilities/qvLog.h"

pluginEvent::pluginEvent() {
  defineMethod("registerEvent", this, &pluginEvent::registerEvent);
  defineMethod("registerGlobal", this, &pluginEvent::registerGlobal);
  defineMethod("registerCallbackOnExit", this, &pluginEvent::registerCallbackOnExit);
}

QV_REGISTER_COMPONENT(pluginEvent)

void pluginEvent::onBind_() {
  handlers.clear();
  ghandlers.clear();
  cbOnExit = nullptr;
  auto* node = dynamic_cast<engine::Node*>(target);
  if (!node) {
    qv::log::error("pluginEvent - host is not a node");
    return;
  }
  std::weak_ptr<Component> self = weak_from_this();
  // The handler stays with the node and may outlast this component, so the weak pointer is tested
  // before the captured this is used.
  node->setNodeEventHandler([self, this](std::string_view event) {
    if (self.expired()) return;
    onHostNodeEvent(event);
  });
}

void pluginEvent::onHostNodeEvent(std::string_view event) {
  if (auto* view = dynamic_cast<QVView*>(target)) view->onNodeEvent(event);
  if (event != engine::kNodeEventExit) return;
  removeAll();
  // Runs after removeAll, so events it raises no longer reach the removed listeners. It stays set
  // and runs again on a later exit.
  if (cbOnExit) cbOnExit();
}

void pluginEvent::removeAll() {
  for (const auto& [name, reg] : handlers) {
    // The source may have been destroyed before the host exits; then the lock fails and the record
    // is simply dropped.
    if (auto comp = std::dynamic_pointer_cast<components::Event>(reg.first.lock())) {
      qv::log::debugf("pluginEvent - remove listener for [%s]", name);
      comp->removeEventListener(name, reg.second);
    }
  }
  handlers.clear();
  for (const auto& [name, handle] : ghandlers) {
    qv::log::debugf("pluginEvent - remove global listener for [%s]", name);
    uifunc::removeListener(handle);
  }
  ghandlers.clear();
}

void pluginEvent::registerEvent(GameObject* source, const std::string& name, qv::QvListener listener) {
  if (!source) return;
  auto* events = source->component<components::Event>();
  if (!events) {
    qv::log::error("pluginEvent - source has no event component", name);
    return;
  }
  // The name alone is the key, not the source: registering "hit" on object B removes the "hit"
  // listener held on object A.
  auto old = handlers.find(name);
  if (old != handlers.end()) {
    if (auto comp = std::dynamic_pointer_cast<components::Event>(old->second.first.lock()))
      comp->removeEventListener(name, old->second.second);
  }
  handlers[name] = {events->weak_from_this(), events->addEventListener(name, std::move(listener))};
}

void pluginEvent::registerGlobal(const std::string& name, qv::QvListener listener) {
  auto old = ghandlers.find(name);
  if (old != ghandlers.end()) uifunc::removeListener(old->second);
  ghandlers[name] = uifunc::addListener(name, std::move(listener));
}

void pluginEvent::registerCallbackOnExit(std::function<void()> callback) { cbOnExit = std::move(callback); }
