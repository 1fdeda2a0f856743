#include "app/ViewBase.h"

#include <fmt/format.h>

#include "app/utilities/AssertionError.h"
#include "engine/Director.h"
#include "engine/Scene.h"

ViewBase::ViewBase(AppBase* app, std::optional<std::string> name) : app_(app), name_(std::move(name)) {
  // Lifecycle events switched on: until the view installs its own dispatcher
  // they reach nobody.
  setNodeEventHandler([](std::string_view) {});
}

ViewBase::~ViewBase() = default;

void ViewBase::createResoueceNode(const std::string& file) {
  if (resourceNode_) {
    resourceNode_->removeFromParent();
    resourceNode_.reset();
  }
  // This build has no loader for the editor's binary layouts: every such file
  // fails to load, as a missing file would.
  throw qv::AssertionError(
      fmt::format("ViewBase:createResoueceNode() - load resouce node from file \"{}\" failed", file));
}

namespace {
engine::ScenePtr sceneFor(ViewBase& view) {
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
  if (director->getRunningScene() || director->getNextScene())
    director->pushScene(scene, transition, time);
  else
    director->runWithScene(scene);
  return self;
}

engine::ScenePtr ViewBase::wrapScene() { return sceneFor(*this); }
