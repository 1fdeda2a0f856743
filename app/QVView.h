#pragma once
// The base of every layer, dialog and widget of the game and of BaseScene.
//
// Creation: construct the view (make_shared), then call init(options); the
// helper QVView::create<T>(app, name, options, ctor args...) does both.
// init runs onCreate: options stored, resource node made (getResFile),
// node events routed to the hooks, then afterCreate().
//
// Hooks, in the order they run:
//   getResFile()                  during creation; no file by default
//   needToParseResource()         during creation, editor files only
//   afterCreate()                 last step of creation
//   onEnter()                     node event "enter"
//   onEnterTransitionDidFinish()  node event "enterTransitionFinish";
//                                 the default calls setupUiOnEnterDidFinish()
//   setupUiOnEnterDidFinish()     dialogs and widgets build their content here
//   onExit()                      node event "exit", after the view removed
//                                 the listeners registered with addListener
// Overrides call the base version.
//
// A view added to a running scene past its enter transition receives
// onEnter and onEnterTransitionDidFinish before the addChild call returns.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ViewBase.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/QvEvent.h"
#include "engine/Types.h"

class QVView : public ViewBase {
 public:
  explicit QVView(AppBase* app = nullptr, std::optional<std::string> name = std::nullopt);

  // Constructs T with the trailing arguments, sets its app and name, runs init.
  template <class T, class... A>
  static std::shared_ptr<T> create(AppBase* app, std::optional<std::string> name, std::optional<nlohmann::json> options,
                                   A&&... args) {
    auto view = std::make_shared<T>(std::forward<A>(args)...);
    view->app_ = app;
    view->name_ = std::move(name);
    view->init(std::move(options));
    return view;
  }
  // A view made by another view: no app, no name, no options.
  template <class T, class... A>
  static std::shared_ptr<T> make(A&&... args) {
    return create<T>(nullptr, std::nullopt, std::nullopt, std::forward<A>(args)...);
  }

  // The creation steps after the constructor (onCreate).
  void init(std::optional<nlohmann::json> options);

  const std::optional<nlohmann::json>& initOptions() const { return initOptions_; }

  // Size defaults to the display size; the anchor is honoured for position.
  void updateSize(std::optional<engine::Size> size = std::nullopt);
  // Nodes of that name in the indexed resource tree, or nothing.
  const std::vector<engine::Node*>* getNodesByName(const std::string& name) const;
  // Indexes the node and its descendants, parent first, by name.
  void parseResource(engine::Node* node);
  // Registers a listener on the global bus, removed when the view exits.
  uifunc::ListenerHandle addListener(const std::string& name, qv::QvListener listener);

  // The node-event dispatcher (pluginEvent forwards to it).
  void onNodeEvent(std::string_view event);

  // Hooks.
  virtual std::optional<std::string> getResFile() { return std::nullopt; }
  virtual bool needToParseResource() { return false; }
  virtual void afterCreate() {}
  virtual void onEnter() {}
  virtual void onEnterTransitionDidFinish() { setupUiOnEnterDidFinish(); }
  virtual void setupUiOnEnterDidFinish() {}
  virtual void onExit() {}

 protected:
  virtual void onCreate(std::optional<nlohmann::json> options);

  std::optional<nlohmann::json> initOptions_;
  std::map<std::string, std::vector<engine::Node*>> nameRes_;
  std::vector<std::pair<std::string, uifunc::ListenerHandle>> listeners_;
  bool hasResFile_ = false;
};
