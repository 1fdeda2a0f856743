#pragma once
// The locked-level dialog: the level panel (the character kept a mystery)
// over the player panel (intro, unlock condition, the points still missing
// for levels opened by score, the stamp "尚未解锁") on a dark veil. A tap on
// the veil or the hint closes it; taps on the panels do nothing. It has no
// buttons and raises no event. Texts come from mLockedLevel.
//
// Created by name with {conf}; the opener adds it to the running scene
// (where it builds its nodes) and calls show() (also reachable through the
// host table as "show").

#include <memory>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"

class uiLockedNm : public QVView {
 public:
  static constexpr float kPanelWidth = 570;

  uiLockedNm();

  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  void show();
  void onQuit();

  engine::Node* levelPanel() const { return levelPanel_; }
  engine::Node* playerPanel() const { return playerPanel_; }

 private:
  static constexpr float kLevelHeight = 300;
  // The steps of the build, in order.
  void buildBackdrop();
  engine::Node* buildColumn(float playerH);
  void buildLevelPanel(engine::Node* column, float playerH);
  void buildPlayerPanel(engine::Node* column, float playerH, const std::string& prevName, bool hasPrev);
  void buildRoofAndTitle();

  std::shared_ptr<GuankaiosConf> conf_;
  engine::Node* levelPanel_ = nullptr;
  engine::Node* playerPanel_ = nullptr;
  bool built_ = false;
};
