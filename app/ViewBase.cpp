/*
 * Gives a view its resource node, connects touches on named children to the view's methods, and
 * moves the view into a scene. showWithScene, pushWithScene and wrapScene share sceneFor, which
 * puts the view into a fresh scene; they differ in whether and how the director receives it.
 * boundNodes_ keeps children under the variable names a binding gives them.
 */
#include "app/ViewBase.h"

#include <fmt/format.h>

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/ui/Widget.h"
#include "engine/Director.h"
#include "engine/Scene.h"

ViewBase::ViewBase(AppBase* app, std::optional<std::string> name) : app_(app), name_(std::move(name)) {
  // Lifecycle events switched on: until the view installs its own dispatcher
  // they reach nobody.
  setNodeEventHandler([](std::string_view) {});
}

ViewBase::~ViewBase() = default;

void ViewBase::createResoueceNode(const std::string& file) {
  // The old node is detached before the throw, so after a failed call the view has no resource
  // node at all.
  if (resourceNode_) {
    resourceNode_->removeFromParent();
    resourceNode_.reset();
  }
  // This build has no loader for the editor's binary layouts: every such file
  // fails to load, as a missing file would.
  throw qv::AssertionError(
      fmt::format("ViewBase:createResoueceNode() - load resouce node from file \"{}\" failed", file));
}

void ViewBase::createResoueceBinding(const nlohmann::json& binding) {
  if (!resourceNode_) throw qv::AssertionError("ViewBase:createResoueceBinding() - not load resource node");
  if (!binding.is_object()) {
    qv::log::error("ViewBase:createResoueceBinding() - the binding is not a record", binding);
    return;
  }
  for (const auto& [childName, entry] : binding.items()) {
    engine::Node* child = resourceNode_->getChildByName(childName);
    if (!child) {
      qv::log::error("ViewBase:createResoueceBinding() - no child", childName);
      continue;
    }
    if (!entry.is_object()) continue;
    // Stores a plain pointer that the node tree owns, so it is valid only while the child lives. A
    // repeated varname keeps the last child.
    if (auto v = entry.find("varname"); v != entry.end() && v->is_string()) boundNodes_[v->get<std::string>()] = child;
    auto events = entry.find("events");
    if (events == entry.end() || !events->is_array()) continue;
    for (const auto& event : *events) {
      if (!event.is_object() || event.value("event", "") != "touch") continue;
      const std::string method = event.value("method", "");
      // A node that is not a Widget has no touch listener to attach to, so the cast decides
      // whether the event can be wired.
      auto* widget = dynamic_cast<engine::ui::Widget*>(child);
      if (!widget || method.empty()) {
        qv::log::error("ViewBase:createResoueceBinding() - no touch for", childName, method);
        continue;
      }
      // The method is looked up by name at each touch, not while wiring, so a member added after
      // the binding is still found. The listener holds the view by plain pointer, so it must not
      // fire once the view is gone.
      widget->addTouchEventListener(
          [this, method](engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) {
            if (!hasMember(method)) {
              qv::log::error("ViewBase - no method for touch", method);
              return;
            }
            call<void>(method, sender, type);
          });
    }
  }
}

engine::Node* ViewBase::boundNode(const std::string& varname) const {
  auto it = boundNodes_.find(varname);
  return it == boundNodes_.end() ? nullptr : it->second;
}

namespace {
engine::ScenePtr sceneFor(ViewBase& view) {
  // A view that was hidden earlier would otherwise leave its new scene blank.
  view.setVisible(true);
  auto scene = engine::Scene::create();
  scene->setName(view.getName().value_or(""));
  scene->addChild(view.getPtr());
  return scene;
}
}  // namespace

std::shared_ptr<ViewBase> ViewBase::showWithScene(const std::string& transition, float time, const std::string&) {
  auto self = std::static_pointer_cast<ViewBase>(getPtr());
  auto scene = sceneFor(*this);
  auto* director = engine::Director::getInstance();
  // A scene still waiting to start counts as well, so runWithScene is used only when the director
  // has neither a running nor a next scene.
  if (director->getRunningScene() || director->getNextScene())
    director->replaceScene(scene, transition, time);
  else
    director->runWithScene(scene);
  return self;
}

std::shared_ptr<ViewBase> ViewBase::pushWithScene(const std::string& transition, float time, const std::string&) {
  auto self = std::static_pointer_cast<ViewBase>(getPtr());
  auto scene = sceneFor(*this);
  auto* director = engine::Director::getInstance();
  // With nothing running or waiting there is no scene to cover, so the first push simply starts
  // the director.
  if (director->getRunningScene() || director->getNextScene())
    director->pushScene(scene, transition, time);
  else
    director->runWithScene(scene);
  return self;
}

// The scene goes to the caller and not to the director, so it lasts only as long as someone keeps
// the pointer.
engine::ScenePtr ViewBase::wrapScene() { return sceneFor(*this); }
