#pragma once
// A nine-slice progress bar: a background of the bar's size and a fill from
// its left edge, as wide as the percentage of the bar's width, never below
// the minimum fill width. Animated, the bar steps towards the new value by 2
// points every 0.01 s and stops at the last step that does not pass it (so an
// odd or fractional gap ends short by less than 2). Stepping stops when the
// bar leaves its scene. A plain node of the size given.

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

class uiProgress : public engine::Node {
 public:
  static std::shared_ptr<uiProgress> create(const std::string& bgImage, const std::string& fillImage, float minw,
                                            engine::Size size);
  ~uiProgress() override;

  void setPercentage(double p, bool animate = false);
  double percentage() const { return percentage_; }
  engine::Node* progress() const { return progress_; }
  float minw() const { return minw_; }

 private:
  void show(double p);
  void stopStepping();

  float minw_ = 0;
  engine::Node* progress_ = nullptr;
  double percentage_ = 0;
  std::vector<int> steppers_;
};
