#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

// Base of the events the EventDispatcher hands to listeners.
class Event {
 public:
  enum class Type { Touch, Keyboard, Custom, Mouse };

  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;

  Type getType() const { return type_; }
  // No listener after the current one receives the event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the scene-graph listener being called, else nullptr.
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

// A named event with a payload. The payload is any value: a JSON document for
// a record of values, or a typed value (for example a shared_ptr to an object
// handed over by reference). Read it with getUserData<T>().
class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name, std::any data = {})
      : Event(Type::Custom), eventName_(std::move(name)), _usedata(std::move(data)) {}

  const std::string& getEventName() const { return eventName_; }
  // Pointer to the payload when it holds a T, else nullptr.
  template <class T>
  const T* getUserData() const {
    return std::any_cast<T>(&_usedata);
  }
  template <class T>
  T* getUserData() {
    return std::any_cast<T>(&_usedata);
  }
  bool hasUserData() const { return _usedata.has_value(); }

 private:
  std::string eventName_;

 public:
  // The payload.
  std::any _usedata;
};

// One finger (or the mouse) on the screen, in design points (y up).
class Touch {
 public:
  Touch() = default;
  Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}

  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_ = 0;
  Vec2 start_, previous_, location_;
};

class EventTouch : public Event {
 public:
  enum class EventCode { Began, Moved, Ended, Cancelled };
  EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}
  EventCode getEventCode() const { return code_; }
  Touch* getTouch() const { return touch_; }

 private:
  EventCode code_;
  Touch* touch_;
};

// Keys the game reacts to. On the desktop Escape is the back key.
enum class KeyCode {
  Unknown,
  Back,
  Menu,
  Enter,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Key0,
  Key1,
  Key2,
  Key3,
  Key4,
  Key5,
  Key6,
  Key7,
  Key8,
  Key9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

// The key's name as scripts write it ("back", "menu", "enter", "a", "7"...);
// Unknown for a name not listed.
KeyCode keyCodeFromName(const std::string& name);

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

// A turn of the mouse wheel over a design point: scroll is how far the
// content under the mouse is to move, in design points (y up: a turn away
// from the player gives a negative y and shows what lies above).
class EventMouse : public Event {
 public:
  EventMouse(Vec2 location, Vec2 scroll) : Event(Type::Mouse), location_(location), scroll_(scroll) {}
  Vec2 getLocation() const { return location_; }
  Vec2 getScroll() const { return scroll_; }

 private:
  Vec2 location_;
  Vec2 scroll_;
};

}  // namespace engine
