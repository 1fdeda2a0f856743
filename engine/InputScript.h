#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Types.h"

namespace engine {

// Scripted input for the --input option: one command a line, at a time in
// seconds from the start; coordinates are design points (origin at the
// bottom-left corner of the screen, y up). Blank lines and lines starting
// with "#" are ignored.
//
//   0.5 tap 360 640                 touch down, and up 0.05 s later
//   1.0 down 100 200                touch down
//   1.1 move 150 200                touch moves (while down)
//   1.2 up 150 200                  touch up
//   2.0 drag 100 100 300 100 0.5    down, ten moves over 0.5 s (default 0.3), up
//   3.0 key back                    key press and release ("back" is Escape)
//   3.5 keydown a / 3.6 keyup a     press or release alone
class InputScript {
 public:
  struct Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    double time = 0;
    Kind kind = Kind::TouchDown;
    Vec2 position;
    KeyCode key = KeyCode::Unknown;
  };

  // Events in time order (stable for equal times); no value, with the line
  // and the reason in *error, for a malformed script.
  static std::optional<InputScript> parse(const std::string& text, std::string* error);
  static std::optional<InputScript> load(const std::string& path, std::string* error);

  const std::vector<Event>& events() const { return events_; }
  // Events due at or before time, each returned once.
  std::vector<Event> takeDue(double time);
  bool finished() const { return next_ >= events_.size(); }
  double lastTime() const { return events_.empty() ? 0 : events_.back().time; }

 private:
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
