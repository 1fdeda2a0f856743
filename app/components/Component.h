#pragma once
// Base of every behaviour bound to a host by name: the stock components
// (components::Event, Queue, StateMachine, State, UIQueue) and the game's
// plug-ins. See docs/ARCHITECTURE.md for the whole picture.
//
// A component lists the names it exports (_exportedMethods) and defines each
// as an operation of its own (defineMethod). bind(host) installs, for each
// name, a forwarder in the host's table of members, unless the host already
// has a member of that name and forceReplaceMethod() is false; unbind(host)
// removes the host's own entries under the exported names, whoever installed
// them. C++ callers usually reach a bound component through the typed
// accessor host.component<T>() and call it directly; the table of members is
// what hosts and plug-ins use where the rules of who wins are observable.
//
// Components are held by std::shared_ptr (the host's components_ map owns
// them) and are registered by name for addComponent(name):
//   class pluginFoo : public Component {
//    public:
//     static constexpr const char* kName = "pluginFoo";
//     ...
//   };
//   QV_REGISTER_COMPONENT(pluginFoo)

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/components/Method.h"

class GameObject;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The host while the component is bound; nullptr otherwise.
  GameObject* target = nullptr;

  // Binding, in this order: target = host, beforeBind_(), the export list is
  // read, forwarders installed, onBind_().
  void bind(GameObject& host);
  // Unbinding: beforeUnbind_(), target cleared, the host's own entries under
  // the exported names removed (the list is read again), onUnbind_().
  void unbind(GameObject& host);
  // Adds a component to this component, which works only when this component
  // is itself a host (derives from GameObject); otherwise logs an error.
  void addDepends(const std::string& name);

  // The same list as _exportedMethods().
  std::vector<std::string> exportedMethods() { return _exportedMethods(); }
  // True when this component's exports replace members the host already has.
  virtual bool forceReplaceMethod() { return false; }

  // The class name: the key of an instance added to a host directly. Defaults
  // to the C++ class name without namespaces.
  virtual std::string className() const;

  // The component's own operation of that name in its current form, or
  // nullptr when it has none.
  const qv::Method* method(std::string_view name) const;
  // Calls the component's own operation (not the host's member) by name.
  std::any invokeOwn(std::string_view name, qv::MethodArgs& args);

 protected:
  virtual void beforeBind_() {}
  virtual std::vector<std::string> _exportedMethods() { return {}; }
  virtual void onBind_() {}
  virtual void beforeUnbind_() {}
  virtual void onUnbind_() {}

  // Defines (or redefines) an operation of this component under a name.
  void defineMethod(const std::string& name, qv::Method method);
  template <class Self, class C, class R, class... P>
  void defineMethod(const std::string& name, Self* self, R (C::*fn)(P...)) {
    defineMethod(name, qv::makeMethod(self, fn));
  }
  template <class Self, class C, class R, class... P>
  void defineMethod(const std::string& name, const Self* self, R (C::*fn)(P...) const) {
    defineMethod(name, qv::makeMethod(self, fn));
  }

 private:
  std::unordered_map<std::string, qv::Method> methods_;
};

namespace qv {

using ComponentFactory = std::function<std::shared_ptr<Component>()>;

// The registry of component classes by name, filled at static-initialisation
// time by QV_REGISTER_COMPONENT.
bool registerComponent(const std::string& name, ComponentFactory factory);
// A new instance of the class registered under the name; nullptr when none is.
std::shared_ptr<Component> createComponent(const std::string& name);
bool isComponentRegistered(const std::string& name);

// The C++ class name of a type, demangled, without namespaces.
std::string plainClassName(const std::type_info& type);

}  // namespace qv

#define QV_COMPONENT_CONCAT_(A, B) A##B
#define QV_COMPONENT_CONCAT(A, B) QV_COMPONENT_CONCAT_(A, B)
#define QV_REGISTER_COMPONENT_AS(CLASS, NAME)                                                    \
  namespace {                                                                                    \
  [[maybe_unused]] const bool QV_COMPONENT_CONCAT(qv_registered_component_,                      \
                                                  __LINE__) = ::qv::registerComponent(NAME, [] { \
    return std::make_shared<CLASS>();                                                            \
  });                                                                                            \
  }

// Registers CLASS under CLASS::kName.
#define QV_REGISTER_COMPONENT(CLASS) QV_REGISTER_COMPONENT_AS(CLASS, CLASS::kName)
