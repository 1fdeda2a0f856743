#pragma once
// A component any view can carry: listener registrations, on one object's
// event component or on the global bus, that end by themselves when the host
// leaves the scene, plus one exit callback (a later one replaces it).
//
// On binding it takes over the host node's event handler; each node event is
// first forwarded to the host's own dispatcher (QVView::onNodeEvent), so a
// view keeps all its hooks, then on "exit" the registrations are removed and
// the exit callback runs. The host's onExit therefore runs while they still
// live.
//
// Records are keyed by event name: registering a name again while the first
// registration lives removes the first one (so none outlives the host).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/components/Component.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/QvEvent.h"

class GameObject;

class pluginEvent : public Component {
 public:
  static constexpr const char* kName = "pluginEvent";
  pluginEvent();

  // On source's event component ("components.behavior.Event").
  void registerEvent(GameObject* source, const std::string& name, qv::QvListener listener);
  void registerGlobal(const std::string& name, qv::QvListener listener);
  void registerCallbackOnExit(std::function<void()> callback);

  std::size_t registrationCount() const { return handlers.size() + ghandlers.size(); }

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"registerEvent", "registerGlobal", "registerCallbackOnExit"};
  }
  void onBind_() override;

 private:
  void onHostNodeEvent(std::string_view event);
  void removeAll();

  std::map<std::string, std::pair<std::weak_ptr<Component>, std::string>> handlers;
  std::map<std::string, uifunc::ListenerHandle> ghandlers;
  std::function<void()> cbOnExit;
};
