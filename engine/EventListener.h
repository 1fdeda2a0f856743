#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

class Node;

// A listener registered with the EventDispatcher. It is either at a fixed
// priority (lower numbers first) or at scene-graph priority, bound to a node:
// then it is called in draw order, topmost first, only while its node is in
// the running scene. Fixed priorities below 0 come before every scene-graph
// listener, 0 and above after them.
class EventListener {
 public:
  enum class Type { Custom, TouchOneByOne, Keyboard, Mouse };

  virtual ~EventListener() = default;

  Type getType() const { return type_; }
  // Custom events: the event name; the other kinds have fixed keys.
  const std::string& getListenerKey() const { return key_; }
  // The id the dispatcher gave at registration (0 before).
  int getId() const { return id_; }

  // A disabled listener stays registered but is skipped.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  Node* getSceneGraphNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isRegistered() const { return registered_; }
  bool isPaused() const { return paused_; }

 protected:
  EventListener(Type type, std::string key) : type_(type), key_(std::move(key)) {}

 private:
  friend class EventDispatcher;
  Type type_;
  std::string key_;
  int id_ = 0;
  bool enabled_ = true;
  bool registered_ = false;
  bool paused_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  std::uint64_t addedOrder_ = 0;
};

class EventListenerCustom : public EventListener {
 public:
  using Callback = std::function<void(EventCustom&)>;
  static std::shared_ptr<EventListenerCustom> create(std::string eventName, Callback callback);
  EventListenerCustom(std::string eventName, Callback callback)
      : EventListener(Type::Custom, std::move(eventName)), onEvent(std::move(callback)) {}
  Callback onEvent;
};

// Single-touch listener: onTouchBegan returns true to claim the touch; only a
// claiming listener receives the touch's moves and its end. With swallowing
// on, a claimed touch goes to no listener after this one.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static inline const std::string kKey = "__touch_one_by_one";
  static std::shared_ptr<EventListenerTouchOneByOne> create();
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, kKey) {}

  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  bool hasClaimed(int touchId) const;

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
 public:
  static inline const std::string kKey = "__keyboard";
  static std::shared_ptr<EventListenerKeyboard> create();
  EventListenerKeyboard() : EventListener(Type::Keyboard, kKey) {}

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Mouse-wheel listener. The dispatcher hands a wheel turn only to listeners
// on the node the pointer is over or above it: a scene-graph listener whose
// node lies under a touch-swallowing node that covers the point (a dialog's
// mask), and is not an ancestor of it, does not hear it. The listener that
// scrolls stops the event's propagation.
class EventListenerMouse : public EventListener {
 public:
  static inline const std::string kKey = "__mouse";
  static std::shared_ptr<EventListenerMouse> create();
  EventListenerMouse() : EventListener(Type::Mouse, kKey) {}

  std::function<void(EventMouse*)> onMouseScroll;
};

}  // namespace engine
