#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"

namespace engine {

class Node;

// Delivers custom, touch and keyboard events to their listeners.
//
// Order: fixed priorities below 0 (ascending), then scene-graph listeners in
// draw order, topmost first (global z, then tree order), then fixed priorities
// of 0 and above (ascending); equal priorities in order of registration.
//
// Listeners may be added or removed while an event is being dispatched, even
// from inside their own callback: a removed listener is not called again,
// and one added during a dispatch first hears the next event.
//
// Every registration returns an integer id (> 0) for removeEventListener.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  int addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int fixedPriority);
  // The listener hears events while node is in the running scene.
  int addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener, Node* node);
  // A custom-event listener at fixed priority 1.
  int addCustomEventListener(const std::string& eventName, EventListenerCustom::Callback callback);

  void removeEventListener(int id);
  void removeEventListener(const std::shared_ptr<EventListener>& listener);
  void removeCustomEventListeners(const std::string& eventName);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeEventListenersForType(EventListener::Type type);
  void removeAllEventListeners();
  // Listeners of a node that is paused this way hear nothing until resumed.
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  bool hasEventListener(const std::string& listenerKey) const;
  std::shared_ptr<EventListener> getListener(int id) const;

  // While disabled, no event is delivered.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // While blocked, new touches are not delivered (touches already claimed
  // still get their moves and end); the director blocks them during scene
  // transitions. Custom and key events are not affected.
  void setTouchBlocked(bool blocked) { touchBlocked_ = blocked; }
  bool isTouchBlocked() const { return touchBlocked_; }

  void dispatchCustomEvent(const std::string& eventName, std::any payload = {});
  void dispatchEvent(Event& event);

  // Touch input from the platform or a script (design points, y up).
  void handleTouchBegan(int id, Vec2 location);
  void handleTouchMoved(int id, Vec2 location);
  void handleTouchEnded(int id, Vec2 location);
  void handleTouchCancelled(int id, Vec2 location);
  void handleKey(KeyCode key, bool pressed);
  // A wheel turn at a design point (EventMouse).
  void handleScroll(Vec2 location, Vec2 scroll);
  // Touches currently down.
  std::size_t activeTouchCount() const { return touches_.size(); }

 private:
  struct ListenerList {
    std::vector<std::shared_ptr<EventListener>> fixed;       // sorted by priority
    std::vector<std::shared_ptr<EventListener>> sceneGraph;  // sorted at dispatch
  };
  int registerListener(const std::shared_ptr<EventListener>& listener);
  void insert(const std::shared_ptr<EventListener>& listener);
  void unregister(EventListener& listener);
  void purge();
  void flushPending();
  template <class F>
  void forEachListener(const std::string& key, Event& event, F&& call);
  void dispatchTouch(EventTouch::EventCode code, int id, Vec2 location);
  bool isPausedNow(const EventListener& l) const;
  // The topmost node that would swallow a touch at location, or nullptr.
  Node* swallowingNodeAt(Vec2 location);

  std::unordered_map<std::string, ListenerList> lists_;
  std::unordered_map<int, std::shared_ptr<EventListener>> byId_;
  std::vector<std::shared_ptr<EventListener>> pending_;
  std::vector<const Node*> pausedNodes_;
  std::vector<Touch> touches_;
  int nextId_ = 1;
  std::uint64_t addCounter_ = 0;
  int dispatching_ = 0;
  bool needsPurge_ = false;
  bool enabled_ = true;
  bool touchBlocked_ = false;
  Node* scrollCover_ = nullptr;  // during a wheel dispatch
};

}  // namespace engine
