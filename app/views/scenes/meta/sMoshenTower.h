#pragma once
// The demon tower: one floor per row of the tower table in the platform's
// order (mMoshenTower), topped by floors under construction up to five. An
// open floor unlocks its princess level and leads through the pre-game
// dialog into its game; a closed floor opens the locked-level dialog. Back
// enters the main scene. Drawn afresh from the player's records on entry.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/screens/mMoshenTower.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/ui/ScrollView.h"

class GuankaiosConf;

class sMoshenTower : public BaseScene {
 public:
  static constexpr float kFloorOverlap = 2.f;
  // The locked-level dialog of a level row; until it is linked in, a toast
  // of the level's name.
  using LockedOpener = std::function<void(engine::Node& parent, const nlohmann::json& conf)>;
  static void setLockedOpener(LockedOpener opener);
  static bool hasLockedOpener();

  void onEnterTransitionDidFinish() override;

  void onEnterDavuduzi(const nlohmann::json& conf);
  void onEnterAnlingrong(const nlohmann::json& conf);
  void onBack();

  const std::vector<mMoshenTower::Floor>& floors() const { return floors_; }
  // The floor views, ground floor first.
  const std::vector<engine::Node*>& floorViews() const { return floorViews_; }
  engine::ui::ScrollView* scroll() const { return scroll_.get(); }

 private:
  void draw();
  engine::Node::Ptr makeFloor(const mMoshenTower::Floor& floor);
  void openFloor(const mMoshenTower::Floor& floor, engine::Node* view);
  void play(const std::string& scenename, const nlohmann::json& conf);
  void walk(engine::Node* figure, float distance, bool right);

  std::vector<mMoshenTower::Floor> floors_;
  std::vector<engine::Node*> floorViews_;
  std::shared_ptr<engine::ui::ScrollView> scroll_;
};
