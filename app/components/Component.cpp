/*
 * Connects a component's operations to its host's member table and creates components by name.
 * Binding copies operations out of methods_ into forwarders the host stores, so each exported name
 * must be defined by the time beforeBind_ returns. invokeOwn runs the same operations without
 * going through the host. The functions in namespace qv share one table of factories, from which
 * GameObject::addComponent gets new instances.
 */
#include "app/components/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "app/components/GameObject.h"
#include "app/utilities/qvLog.h"

void Component::bind(GameObject& host) {
  target = &host;
  beforeBind_();
  const std::vector<std::string> names = _exportedMethods();
  const bool force = forceReplaceMethod();
  // Empty unless a shared_ptr already owns the component; every forwarder would then find it
  // expired and do nothing.
  std::weak_ptr<Component> self = weak_from_this();
  for (const auto& name : names) {
    const qv::Method* own = method(name);
    if (!own) {
      qv::log::error("Component - no operation to export", className(), name);
      continue;
    }
    // Class members count here too. With force, the forwarder replaces an own entry but only
    // shadows a class member, which reappears after unbinding.
    if (host.hasMember(name) && !force) continue;
    // The forwarder calls the component's operation as it is now, with the
    // component as its object; it does nothing once the component is gone.
    host.setOwnMember(name, [self, fn = *own, name](qv::MethodArgs& args) -> std::any {
      if (self.expired()) {
        qv::log::error("Component - forwarder of a destroyed component", name);
        return {};
      }
      return fn(args);
    });
  }
  onBind_();
}

void Component::unbind(GameObject& host) {
  beforeUnbind_();
  target = nullptr;
  for (const auto& name : _exportedMethods()) {
    if (host.hasMember(name)) host.removeOwnMember(name);
  }
  onUnbind_();
}

void Component::addDepends(const std::string& name) {
  if (auto* self = dynamic_cast<GameObject*>(this)) {
    self->addComponent(name);
  } else {
    qv::log::error("Component - addDepends on a component that is not a host", className(), name);
  }
}

std::string Component::className() const { return qv::plainClassName(typeid(*this)); }

const qv::Method* Component::method(std::string_view name) const {
  auto found = methods_.find(std::string(name));
  return found == methods_.end() ? nullptr : &found->second;
}

std::any Component::invokeOwn(std::string_view name, qv::MethodArgs& args) {
  const qv::Method* m = method(name);
  if (!m) {
    qv::log::error("Component - no operation", className(), std::string(name));
    return {};
  }
  // A copy, so an operation can redefine its own name while it runs.
  qv::Method call = *m;
  try {
    return call(args);
  } catch (const qv::BadMethodArgument& bad) {
    qv::log::error("Component - wrong argument type", className(), std::string(name), bad.index + 1);
    return {};
  }
}

void Component::defineMethod(const std::string& name, qv::Method method) { methods_[name] = std::move(method); }

namespace qv {
namespace {

std::map<std::string, ComponentFactory>& registry() {
  // Built on first use, so static initialisers in other source files can register in any order.
  static std::map<std::string, ComponentFactory> r;
  return r;
}

}  // namespace

bool registerComponent(const std::string& name, ComponentFactory factory) {
  registry()[name] = std::move(factory);
  return true;
}

std::shared_ptr<Component> createComponent(const std::string& name) {
  auto found = registry().find(name);
  if (found == registry().end()) return nullptr;
  return found->second();
}

bool isComponentRegistered(const std::string& name) { return registry().count(name) > 0; }

std::string plainClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Drop namespaces (but not those inside template arguments).
  auto angle = name.find('<');
  // The search starts at the first '<' and goes backwards: "a::Box<b::C>" has it at 6, finds "::"
  // at 1 and gives "Box<b::C>".
  auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace qv
