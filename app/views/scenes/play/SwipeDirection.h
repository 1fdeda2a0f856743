#pragma once
// One swipe as the swipe scenes take it: the direction ("l", "r", "u", "d")
// and the speed the detector measured, read from the detector's event, and
// the one road a swipe takes to the model: dropped while a step plays or
// the disk is still taking the last one's save (savePace), else the gate
// closes and the model moves inside one animator step.

#include <optional>
#include <string>

#include "app/model/services/SavePace.h"
#include "app/utilities/QvEvent.h"

struct SwipeDirection {
  std::string direction;
  std::optional<double> speed;

  // Nothing when the event carries no direction.
  static std::optional<SwipeDirection> of(const qv::QvEvent& event);

  // `pause` is the scene's gate; `animator` shows the step of `model`.
  template <class Animator, class Model>
  void play(bool& pause, Animator* animator, Model* model) const {
    if (pause || !model || !animator || !savePace::readyForStep()) return;  // dropped, not queued
    pause = true;
    animator->beginStep();
    model->move(direction, speed);
    animator->endStep();
  }
};
