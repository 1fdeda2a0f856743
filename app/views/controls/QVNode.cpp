/*
 * Routes the engine's node events to virtual hooks and ties bus listeners to the node's time on
 * stage.
 */
#include "app/views/controls/QVNode.h"

#include "app/utilities/qvLog.h"

QVNode::QVNode() {
  setNodeEventHandler([this](std::string_view event) { onNodeEvent(event); });
}

std::shared_ptr<QVNode> QVNode::create() { return std::make_shared<QVNode>(); }

uifunc::ListenerHandle QVNode::addListener(const std::string& name, qv::QvListener listener) {
  const auto handle = uifunc::addListener(name, std::move(listener));
  listeners_.push_back(handle);
  qv::log::debug("AddListener[" + name + "]");
  return handle;
}

void QVNode::onNodeEvent(std::string_view event) {
  if (event == engine::kNodeEventEnter) {
    onEnter();
  } else if (event == engine::kNodeEventEnterTransitionFinish) {
    onEnterTransitionDidFinish();
  } else if (event == engine::kNodeEventExit) {
    // Listeners go before the hook runs, so an event sent from onExit() no longer reaches them,
    // and one added there is kept until the next exit.
    for (const auto handle : listeners_) uifunc::removeListener(handle);
    listeners_.clear();
    onExit();
  }
}
