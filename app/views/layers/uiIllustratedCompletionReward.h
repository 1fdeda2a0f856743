#pragma once
// The completion-reward dialog of one mode's collection: on a dimmed screen,
// a framed panel with the mode's collection progress "cur/total" and the
// row's rewards, each its item's icon and "×num". A tap on the dimmed
// background closes it; a tap on the panel stays on the panel. It shows the
// rewards and grants nothing.
//
// Made by the collection's gift box (by name, {conf, cur, total}), which adds
// it at the centre of the running scene. A reward whose item has no
// game-data row is logged and left out.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/views/layers/completionRewardOptions.h"

class uiIllustratedCompletionReward : public QVView {
 public:
  static constexpr const char* kName = "uiIllustratedCompletionReward";

  static std::shared_ptr<uiIllustratedCompletionReward> create(nlohmann::json conf, int cur, int total);

  void onQuit();

  const nlohmann::json& conf() const { return options_.conf; }
  engine::Node* bg() const { return bg_; }
  engine::Node* panel() const { return panel_; }
  // The shown rewards, in slot order.
  const std::vector<engine::Node*>& items() const { return items_; }

 protected:
  void afterCreate() override;

 private:
  // The build and its steps.
  void build();
  void buildBackdrop();
  void buildPanel();
  bool addItem(long long itemid, long long num, float y);

  completionRewardOptions options_;
  engine::Node* bg_ = nullptr;
  engine::Node* panel_ = nullptr;
  std::vector<engine::Node*> items_;
};
