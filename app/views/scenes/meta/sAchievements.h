#pragma once

// The achievements wall: every achievement with an icon, lit when achieved;
// a tap shows its name, description and, while not achieved, its progress.
// Entered by name; goes back to the current main scene.

#include <memory>
#include <vector>

#include "app/model/screens/mAchievementsWall.h"
#include "app/views/scenes/BaseScene.h"

class ChengjiuConf;

class sAchievements : public BaseScene {
 public:
  void onEnterTransitionDidFinish() override;

  void onAchievementClicked(const std::shared_ptr<const ChengjiuConf>& row);
  void onBack();

  engine::Node* holder() const { return holder_; }
  engine::Node* block() const { return block_; }

 private:
  void draw();
  // The palace panel under the holder of that size.
  void addPanel(engine::Size size);
  // The icons in rows of three, scrolling in an area of that width.
  void addWall(const std::vector<mAchievementsWall::Icon>& icons, float width);

  engine::Node* holder_ = nullptr;
  engine::Node* block_ = nullptr;
};
