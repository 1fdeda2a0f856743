#pragma once
// A full-screen dimmer that takes every touch while the game waits for a
// request: black at opacity 180 over the running scene, fading in after an
// optional delay and, with a duration, fading out and hiding by itself.
// A show while it shows is ignored; a hide while hidden only clears the flag.

#include <memory>

#include "engine/Node.h"

class LoadingMask {
 public:
  struct Options {
    float delay = 0.f;      // seconds before it fades in
    float duration = -1.f;  // seconds on screen; -1: until hidden
  };

  static LoadingMask* getInstance();

  void show(Options options);
  void show() { show(Options{}); }
  void hide();
  bool isShowing() const { return isShowing_; }
  // The mask on screen, or nullptr.
  engine::Node* mask() const { return mask_.get(); }

 private:
  LoadingMask() = default;
  engine::Node::Ptr getMask();

  bool isShowing_ = false;
  engine::Node::Ptr mask_;
  bool initDone_ = true;
};
