/*
 * Creates the listener kinds as shared pointers, the form in which EventDispatcher registers and
 * holds them, and answers whether a touch listener has claimed a given touch.
 */
#include "engine/EventListener.h"

#include <algorithm>

namespace engine {

std::shared_ptr<EventListenerCustom> EventListenerCustom::create(std::string eventName, Callback callback) {
  return std::make_shared<EventListenerCustom>(std::move(eventName), std::move(callback));
}

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
  return std::make_shared<EventListenerTouchOneByOne>();
}

// The dispatcher adds an id when onTouchBegan returns true and erases it at the end or cancel.
bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
  return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

std::shared_ptr<EventListenerMouse> EventListenerMouse::create() { return std::make_shared<EventListenerMouse>(); }

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
  return std::make_shared<EventListenerKeyboard>();
}

}  // namespace engine
