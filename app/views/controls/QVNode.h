#pragma once
// QVNode: a plain node with lifecycle hooks. Bus listeners registered through
// addListener live until the node's next exit: on "exit" they are removed,
// then onExit() runs. "enter" calls onEnter(), "enterTransitionFinish" calls
// onEnterTransitionDidFinish(); all three hooks do nothing by default.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/QvEvent.h"
#include "engine/Node.h"

class QVNode : public engine::Node {
 public:
  QVNode();
  static std::shared_ptr<QVNode> create();

  // Registers on the global bus and records the handle; logs
  // "AddListener[NAME]" at debug level.
  uifunc::ListenerHandle addListener(const std::string& name, qv::QvListener listener);
  std::size_t listenerCount() const { return listeners_.size(); }

  virtual void onEnter() {}
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExit() {}

 private:
  void onNodeEvent(std::string_view event);
  std::vector<uifunc::ListenerHandle> listeners_;
};
