#pragma once
// The gift box of one mode's collection: the button "liwuhezi", pulsing for
// ever after a wait drawn once when it is built (0.5 s up to 1 s, the same
// wait every cycle). A tap opens the completion-reward dialog of the mode
// ("uiIllustratedCompletionReward" with {conf, cur, total}, made by the
// application of the screen that holds the box) at the centre of the running
// scene; a build without that dialog logs the tap. The box stays.

#include <memory>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/views/layers/completionRewardOptions.h"

class QVButton;

class uiBtnIlluRewardBox : public QVView {
 public:
  static std::shared_ptr<uiBtnIlluRewardBox> create(nlohmann::json conf, int cur, int total);

  void onTap();
  float wait() const { return wait_; }
  QVButton* btn() const { return btn_.get(); }

 protected:
  void afterCreate() override;

 private:
  completionRewardOptions options_;
  float wait_ = 0.5f;
  std::shared_ptr<QVButton> btn_;
};
