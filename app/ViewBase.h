#pragma once
// The application frame's view: a node that knows the application object
// that made it and its own name, holds its content in a resource node, and
// can put itself into a new scene that replaces or covers the running one.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "engine/Node.h"
#include "engine/Scene.h"

class AppBase;

class ViewBase : public engine::Node, public GameObject {
 public:
  // app and name are those of a view the application object creates by name;
  // a view made by another view passes neither.
  explicit ViewBase(AppBase* app = nullptr, std::optional<std::string> name = std::nullopt);
  ~ViewBase() override;

  AppBase* getApp() const { return app_; }
  const std::optional<std::string>& getName() const { return name_; }
  engine::Node* getResourceNode() const { return resourceNode_.get(); }

  // Replaces any earlier resource node with the tree of an editor layout file.
  // A file that does not load throws qv::AssertionError
  // ("ViewBase:createResoueceNode() - load resouce node from file \"F\" failed").
  void createResoueceNode(const std::string& file);

  // Wires children of the resource node by name. The binding is a record of
  // child name -> {"varname": V, "events": [{"event": "touch", "method": M}]}:
  // with varname the child is kept as the view's field V (boundNode(V));
  // each "touch" event makes the child's touch listener call the view's
  // member M (a class or own member of its table) with (sender, touch type).
  // A child that is not there, or an event on a child that takes no touches,
  // is logged and skipped. Without a resource node this throws
  // qv::AssertionError ("ViewBase:createResoueceBinding() - not load resource
  // node").
  void createResoueceBinding(const nlohmann::json& binding);
  engine::Node* boundNode(const std::string& varname) const;

  // A class may name an editor layout file and its binding for itself; the
  // view then makes that file its resource node and applies the binding when
  // it is created (QVView::init). None does: this build has no loader for the
  // editor's files, so naming one stops creation (createResoueceNode).
  virtual std::optional<std::string> RESOURCE_FILENAME() const { return std::nullopt; }
  virtual std::optional<nlohmann::json> RESOURCE_BINDING() const { return std::nullopt; }

  // Makes the view visible, puts it into a new scene named after the view and
  // runs that scene (first scene, or replacing the running one). Returns the view.
  std::shared_ptr<ViewBase> showWithScene(const std::string& transition = "", float time = 0.f,
                                          const std::string& more = "");
  // The same, pushing the new scene over the running one.
  std::shared_ptr<ViewBase> pushWithScene(const std::string& transition = "", float time = 0.f,
                                          const std::string& more = "");
  // Makes the view visible and adds it to a new scene of its name (not run).
  engine::ScenePtr wrapScene();

 protected:
  AppBase* app_ = nullptr;
  std::optional<std::string> name_;
  engine::Node::Ptr resourceNode_;
  std::map<std::string, engine::Node*> boundNodes_;
};
