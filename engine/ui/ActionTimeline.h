#pragma once

#include <functional>
#include <memory>

#include "engine/Action.h"

namespace engine::ui {

// The animation timeline of a generated layout: frames at 60 per second times
// the time speed, played from a start frame to an end frame once or in a
// loop. A layout without animation has duration 0: playing it changes nothing.
// Run it on the layout's node; it stays attached until stopped.
class ActionTimeline : public Action {
 public:
  static constexpr float kFramesPerSecond = 60.f;

  static std::shared_ptr<ActionTimeline> create(int durationFrames = 0, float timeSpeed = 1.f);
  ActionTimeline(int durationFrames, float timeSpeed) : duration_(durationFrames), speed_(timeSpeed) {}

  int getDuration() const { return duration_; }
  void setDuration(int frames) { duration_ = frames; }
  float getTimeSpeed() const { return speed_; }
  void setTimeSpeed(float speed) { speed_ = speed; }

  void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
  void gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, duration_, loop); }
  void gotoFrameAndPause(int frame);
  void pause() { playing_ = false; }
  void resume() { playing_ = true; }
  bool isPlaying() const { return playing_; }
  int getCurrentFrame() const { return static_cast<int>(frame_); }
  int getStartFrame() const { return start_; }
  int getEndFrame() const { return end_; }

  // Called each time the end frame is reached.
  void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
  // Called when the current frame changes.
  void setFrameEventCallFunc(std::function<void(int frame)> fn) { frameEvent_ = std::move(fn); }

  bool isDone() const override { return false; }
  void step(float dt) override;

 private:
  void setFrame(float f);

  int duration_;
  float speed_;
  int start_ = 0, end_ = 0;
  float frame_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  std::function<void()> lastFrame_;
  std::function<void(int)> frameEvent_;
};

}  // namespace engine::ui
