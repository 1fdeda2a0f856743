/*
 * Keeps a host's components and its named members, and runs members by name. Adding a component
 * stores it and then binds it, which fills ownMembers_ with forwarders; removing it unbinds first,
 * while the map still holds it. Calls look in ownMembers_ before classMembers_, and keeping the
 * two tables apart lets unbinding uncover a class member that a forwarder had shadowed.
 */
#include "app/components/GameObject.h"

#include "app/utilities/qvLog.h"

GameObject::~GameObject() {
  for (auto& [name, component] : components_) {
    // A component bound to another host since then keeps that host as its target.
    if (component && component->target == this) component->target = nullptr;
  }
}

Component* GameObject::addComponent(const std::string& name) {
  if (auto found = components_.find(name); found != components_.end()) return found->second.get();
  std::shared_ptr<Component> component = qv::createComponent(name);
  if (!component) {
    qv::log::error("GameObject - addComponent unknown component", name);
    return nullptr;
  }
  // Stored before it is bound, so its binding hooks already find it.
  components_[name] = component;
  component->bind(*this);
  return component.get();
}

Component* GameObject::addComponent(std::shared_ptr<Component> instance) {
  if (!instance) return nullptr;
  // component<T>() looks under T::kName, so it finds this instance only if className() gives the
  // same text.
  const std::string key = instance->className();
  if (auto found = components_.find(key); found != components_.end()) return found->second.get();
  components_[key] = instance;
  instance->bind(*this);
  return instance.get();
}

void GameObject::removeComponent(const std::string& name) {
  if (auto found = components_.find(name); found != components_.end()) {
    // Keep it alive through its unbinding hooks.
    std::shared_ptr<Component> component = found->second;
    component->unbind(*this);
  }
  // Erased by name, not through the iterator, because the unbinding hooks may have changed the
  // map; a name already gone is harmless.
  components_.erase(name);
  qv::log::infof("GameObject - removeComponent [%s] -> [%s]", name, hostClassName());
}

Component* GameObject::checkComponent(const std::string& name) const {
  auto found = components_.find(name);
  return found == components_.end() ? nullptr : found->second.get();
}

bool GameObject::hasMember(std::string_view name) const { return hasOwnMember(name) || hasClassMember(name); }

bool GameObject::hasOwnMember(std::string_view name) const { return ownMembers_.find(name) != ownMembers_.end(); }

bool GameObject::hasClassMember(std::string_view name) const { return classMembers_.find(name) != classMembers_.end(); }

void GameObject::setOwnMember(const std::string& name, qv::Method method) { ownMembers_[name] = std::move(method); }

void GameObject::removeOwnMember(std::string_view name) {
  // The transparent hash lets find take a string_view without building a std::string; erasing then
  // goes through the iterator.
  if (auto found = ownMembers_.find(name); found != ownMembers_.end()) ownMembers_.erase(found);
}

void GameObject::defineClassMember(const std::string& name, qv::Method method) {
  classMembers_[name] = std::move(method);
}

std::any GameObject::invoke(std::string_view name, qv::MethodArgs& args) {
  const qv::Method* member = nullptr;
  if (auto own = ownMembers_.find(name); own != ownMembers_.end()) {
    member = &own->second;
  } else if (auto cls = classMembers_.find(name); cls != classMembers_.end()) {
    member = &cls->second;
  }
  if (!member) {
    qv::log::error("GameObject - no member", hostClassName(), std::string(name));
    return {};
  }
  // A copy: the call may remove or replace the member it runs.
  qv::Method call = *member;
  try {
    return call(args);
  } catch (const qv::BadMethodArgument& bad) {
    // The index counts from zero, so a bad second argument is logged as 2.
    qv::log::error("GameObject - wrong argument type", hostClassName(), std::string(name), bad.index + 1);
    return {};
  }
}

std::string GameObject::hostClassName() const { return qv::plainClassName(typeid(*this)); }

namespace qv {

GameObject* qv(GameObject* obj) {
  if (!obj) {
    log::error("qv() -- invalid target");
    return nullptr;
  }
  return obj;
}

}  // namespace qv
