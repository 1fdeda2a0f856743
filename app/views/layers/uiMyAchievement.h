#pragma once
// The player's achievement record: per mode with leaderboards, the best
// rank and score reached on each of its boards with a medal, and the gold
// the mode has paid, all from the statistics in the cloud map (no
// leaderboard request). Built when created; a touch outside the panel
// closes it. The caller adds it centred on its scene.

#include <memory>

#include "app/QVView.h"

class uiMyAchievement : public QVView {
 public:
  static std::shared_ptr<uiMyAchievement> create();

  void afterCreate() override;
  void onQuit();

 private:
  engine::Node::Ptr cellOf(const struct MyAchievementRow& row);
};
