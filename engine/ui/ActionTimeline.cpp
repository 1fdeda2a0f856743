/*
 * Moves a frame counter with time between a start and an end frame and reports progress through
 * two callbacks. The goto methods set the range and the play state, and step then advances the
 * frame until it wraps or stops.
 */
#include "engine/ui/ActionTimeline.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<ActionTimeline> ActionTimeline::create(int durationFrames, float timeSpeed) {
  return std::make_shared<ActionTimeline>(durationFrames, timeSpeed);
}

// Compares whole frames: 3.2 to 3.9 reports nothing, while 3.9 to 5.1 reports 5 once and skips 4.
void ActionTimeline::setFrame(float f) {
  int before = static_cast<int>(frame_);
  frame_ = f;
  if (frameEvent_ && static_cast<int>(frame_) != before) frameEvent_(static_cast<int>(frame_));
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
  start_ = std::max(0, startFrame);
  end_ = std::max(start_, endFrame);
  loop_ = loop;
  frame_ = static_cast<float>(start_);
  playing_ = end_ > start_;
  if (!playing_ && lastFrame_) lastFrame_();  // nothing to play: already at the end
}

void ActionTimeline::gotoFrameAndPause(int frame) {
  playing_ = false;
  setFrame(static_cast<float>(std::max(0, frame)));
}

void ActionTimeline::step(float dt) {
  if (!playing_ || speed_ <= 0) return;
  float f = frame_ + dt * kFramesPerSecond * speed_;
  if (f >= static_cast<float>(end_)) {
    if (loop_) {
      // With range 0 to 60, frame 58 plus 6 gives 64 and wraps to 4. A long step may wrap several
      // times but calls lastFrame_ once.
      float span = static_cast<float>(end_ - start_);
      while (f >= static_cast<float>(end_)) f -= span;
      setFrame(f);
      if (lastFrame_) lastFrame_();
    } else {
      setFrame(static_cast<float>(end_));
      // Cleared before the callback, so a callback that starts a new range is not stopped again
      // afterwards.
      playing_ = false;
      if (lastFrame_) lastFrame_();
    }
    return;
  }
  setFrame(f);
}

}  // namespace engine::ui
