#pragma once
// The swipe detector of the swipe modes: a transparent view that claims
// touches beginning inside it and, when one ends more than 20 points from
// where it began, dispatches "EvtOnSwipe" on its event component with the
// record {direction: "u"|"d"|"l"|"r", speed}. Speed is the distance per tenth
// of a second of processor time (engine::clock::processTime); equal readings
// give an infinite speed, which listeners cap.
//
// On the desktop the arrow keys swipe too: a key press makes a quick swipe of
// kKeySwipeLength points across the detector's centre through the touch
// input, so it does what a finger would (nothing while a dialog covers the
// board, nothing while reporting is off).
//
// Create with QVView::create<qvGestures>(nullptr, nullopt, json{{"size",
// {{"width", w}, {"height", h}}}}) or qvGestures::create(size).

#include <memory>
#include <string>

#include "app/QVView.h"
#include "engine/EventListener.h"

class qvGestures : public QVView {
 public:
  static constexpr const char* DirectionUp = "u";
  static constexpr const char* DirectionDown = "d";
  static constexpr const char* DirectionLeft = "l";
  static constexpr const char* DirectionRight = "r";
  static constexpr const char* EvtOnSwipe = "EvtOnSwipe";
  static constexpr float kMinDistance = 20.f;
  static constexpr float kKeySwipeLength = 100.f;

  static std::shared_ptr<qvGestures> create(engine::Size size);

  // Reporting on or off; touches inside are claimed either way.
  void setGestureEnabled(bool on) { gestureEnabled = on; }
  bool isGestureEnabled() const { return gestureEnabled; }

  // The direction of a move by (dx, dy), with the sector rule of the detector.
  static std::string directionOf(float dx, float dy);

 protected:
  void onCreate(std::optional<nlohmann::json> options) override;

 private:
  void evaluate();
  // An arrow key's swipe; false for any other key.
  bool swipeByKey(engine::KeyCode key);

  bool gestureEnabled = true;
  engine::Vec2 beginPoint_, endPoint_;
  double beginTime_ = 0, endTime_ = 0;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
  std::shared_ptr<engine::EventListenerKeyboard> keys_;
};
