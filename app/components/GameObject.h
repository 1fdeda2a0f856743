#pragma once
// The component host. Any object that derives from GameObject keeps its
// components by name (components_) and a table of named members, which is
// where components install the operations they export (see Component.h and
// docs/ARCHITECTURE.md).
//
// Members come in two kinds, as in a class and its instances:
//   - class members, defined by the host's own class (defineClassMember);
//     unbinding a component never removes them;
//   - own entries: forwarders installed by components, and entries the host
//     or anyone else sets with setOwnMember; unbinding removes the host's own
//     entry under each exported name, whoever installed it.
// An own entry shadows a class member of the same name.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/components/Component.h"
#include "app/components/Method.h"

class GameObject {
 public:
  GameObject() = default;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  // Components are not unbound when their host goes; their target is cleared.
  virtual ~GameObject();

  // With a registered name: the component already stored under the name, or
  // a new instance stored under it and then bound. nullptr (and an error line)
  // for a name that no component class bears.
  Component* addComponent(const std::string& name);
  // With an instance: its key is its class name; when a component is already
  // stored under the key that one is given back and the new one is not bound.
  Component* addComponent(std::shared_ptr<Component> instance);
  // Unbinds the component stored under the name (when there is one), drops
  // the name and logs "GameObject - removeComponent [name] -> [host class]".
  void removeComponent(const std::string& name);
  // The component stored under the name, or nullptr.
  Component* checkComponent(const std::string& name) const;

  // Typed accessor: the component stored under T::kName, as a T.
  template <class T>
  T* component() const {
    return dynamic_cast<T*>(checkComponent(T::kName));
  }
  template <class T>
  T* component(const std::string& name) const {
    return dynamic_cast<T*>(checkComponent(name));
  }

  const std::map<std::string, std::shared_ptr<Component>>& components() const { return components_; }

  // --- table of members ------------------------------------------------------
  // True when the host has a member of that name, its own or from its class.
  bool hasMember(std::string_view name) const;
  bool hasOwnMember(std::string_view name) const;
  bool hasClassMember(std::string_view name) const;
  // Sets an own entry (replacing an own entry of that name).
  void setOwnMember(const std::string& name, qv::Method method);
  // Removes the own entry of that name; class members are not affected.
  void removeOwnMember(std::string_view name);

  // Calls the member of that name: the own entry when there is one, else the
  // class member. A missing member or a wrong argument type logs an error and
  // gives an empty result.
  std::any invoke(std::string_view name, qv::MethodArgs& args);
  template <class R = void, class... A>
  R call(std::string_view name, A&&... args) {
    qv::MethodArgs packed = qv::packArgs(std::forward<A>(args)...);
    std::any result = invoke(name, packed);
    return qv::resultAs<R>(result);
  }

  // The host's class name for log lines (the C++ class name by default).
  virtual std::string hostClassName() const;

 protected:
  // Defines a member of the host's class. Call it from the constructor.
  void defineClassMember(const std::string& name, qv::Method method);
  template <class Self, class C, class R, class... P>
  void defineClassMember(const std::string& name, Self* self, R (C::*fn)(P...)) {
    defineClassMember(name, qv::makeMethod(self, fn));
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using MemberTable = std::unordered_map<std::string, qv::Method, Hash, std::equal_to<>>;

  std::map<std::string, std::shared_ptr<Component>> components_;
  MemberTable ownMembers_;
  MemberTable classMembers_;
};

namespace qv {
// Makes obj a component host and gives it back. In C++ a host is an object of
// a class derived from GameObject, so this only checks the target: with no
// object it logs "qv() -- invalid target" and gives nullptr.
GameObject* qv(GameObject* obj);
}  // namespace qv
