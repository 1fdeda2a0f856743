#pragma once
// The collection's fill bar: a frame of the given width and height 61 over
// a fill that stands 27 in from its left. setPercentage sets the fill at
// once, or steps it one point every 0.01 s towards the value; the timer
// ends when the bar leaves the screen.

#include <memory>

#include "app/QVView.h"
#include "app/utilities/scheduler.h"

class uiProgressIllustrated : public QVView {
 public:
  static constexpr float kStepInterval = 0.01f;

  static std::shared_ptr<uiProgressIllustrated> create(float width);
  explicit uiProgressIllustrated(float width) : width_(width) {}
  ~uiProgressIllustrated() override;

  void afterCreate() override;
  void onExit() override;

  void setPercentage(double percent, bool animated = false);
  double getPercentage() const { return percent_; }
  // The value the fill shows now.
  double shownPercentage() const { return shown_; }
  engine::Node* fill() const { return fill_; }

 private:
  void show(double percent);
  void stopTimer();

  float width_;
  double percent_ = 0;
  double shown_ = 0;
  engine::Node* fill_ = nullptr;
  scheduler::Handle timer_ = 0;
};
