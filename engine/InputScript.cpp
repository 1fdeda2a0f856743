/*
 * Turns a text script into a time-ordered list of touch and key events and hands them out as time
 * passes. Parsing expands each command into one or more simple events and stops at the first bad
 * line, giving no partial script. Playback keeps one index into the sorted list, which takeDue
 * moves forward only.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Reads lineNo by reference, so the message names the current line; blank and comment lines are
  // counted too.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  using Kind = Event::Kind;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    double t = 0;
    try {
      std::size_t used = 0;
      t = std::stod(first, &used);
      // stod accepts a leading number, so "1.5x" would pass as 1.5 without this check of the
      // characters used.
      if (used != first.size()) return fail("bad time \"" + first + "\"");
    } catch (...) {
      return fail("bad time \"" + first + "\"");
    }
    if (t < 0) return fail("negative time");
    std::string cmd;
    if (!(words >> cmd)) return fail("missing command");
    auto numbers = [&](std::size_t need, std::size_t optional, std::vector<float>& out) {
      float v;
      while (words >> v) out.push_back(v);
      // Reading stops at the end of the line or at a word that is no number. Only the first is
      // accepted, so "tap 10 20 abc" fails.
      if (!words.eof()) return false;
      return out.size() >= need && out.size() <= need + optional;
    };
    std::vector<float> n;
    if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
      if (!numbers(2, 0, n)) return fail(cmd + " needs x and y");
      Vec2 p(n[0], n[1]);
      if (cmd == "tap") {
        script.events_.push_back({t, Kind::TouchDown, p, KeyCode::Unknown});
        script.events_.push_back({t + 0.05, Kind::TouchUp, p, KeyCode::Unknown});
      } else {
        Kind k = cmd == "down" ? Kind::TouchDown : cmd == "move" ? Kind::TouchMove : Kind::TouchUp;
        script.events_.push_back({t, k, p, KeyCode::Unknown});
      }
    } else if (cmd == "drag") {
      if (!numbers(4, 1, n)) return fail("drag needs x1 y1 x2 y2 [seconds]");
      double d = n.size() == 5 ? n[4] : 0.3;
      if (d <= 0) return fail("drag needs a positive duration");
      Vec2 a(n[0], n[1]), b(n[2], n[3]);
      script.events_.push_back({t, Kind::TouchDown, a, KeyCode::Unknown});
      // For "2.0 drag 100 100 300 100 0.5" the moves come 0.05 s and 20 points apart: (120, 100)
      // at 2.05, up to (300, 100) at 2.5.
      for (int i = 1; i <= 10; ++i) {
        float f = static_cast<float>(i) / 10.f;
        script.events_.push_back({t + d * f, Kind::TouchMove, a + (b - a) * f, KeyCode::Unknown});
      }
      script.events_.push_back({t + d, Kind::TouchUp, b, KeyCode::Unknown});
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      std::string name, extra;
      if (!(words >> name) || (words >> extra)) return fail(cmd + " needs one key name");
      KeyCode k = keyCodeFromName(name);
      if (k == KeyCode::Unknown) return fail("unknown key \"" + name + "\"");
      // "key" adds both events at the same time, press first.
      if (cmd != "keyup") script.events_.push_back({t, Kind::KeyDown, {}, k});
      if (cmd != "keydown") script.events_.push_back({t, Kind::KeyUp, {}, k});
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
  }
  // Script lines may be out of order, and a drag can overlap later lines. The sort must be stable
  // so that a key's press stays before its release, and a drag's last move before its touch up at
  // the same time.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), error);
}

std::vector<InputScript::Event> InputScript::takeDue(double time) {
  std::vector<Event> out;
  while (next_ < events_.size() && events_[next_].time <= time + 1e-9) out.push_back(events_[next_++]);
  return out;
}

}  // namespace engine
