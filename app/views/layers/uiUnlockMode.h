#pragma once
// The celebration of a level just unlocked during a game: the new level's
// palace, character and unlock text on a fan-topped panel, with "去新关"
// (go to the new level; the host leaves the game) and, for every level but
// mode 0's, "再玩会" (keep playing: the dialog goes and the scene's dialog
// queue moves on). Taps elsewhere do nothing.
//
// Made with the new level's mode; the host adds it to the running scene
// (where it builds its nodes) and then calls show(), which plays the entry.

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/model/rules/jxUtils.h"

class uiUnlockMode : public QVView {
 public:
  static constexpr float kPanelWidth = 570, kPanelHeight = 320;
  static constexpr const char* kSavedNote = "当前进度会自动保存哦";

  // A mode without a level row makes a dialog with no row; valid() is false
  // then and the host shows none.
  explicit uiUnlockMode(int nextmode);

  bool valid() const { return nextconf_ != nullptr; }
  int nextmode() const { return nextmode_; }
  const jxUtils::GuankaConf& nextconf() const { return nextconf_; }

  void setCbOnGoToNewMode(std::function<void(const jxUtils::GuankaConf&)> cb) { cbOnGoToNewMode_ = std::move(cb); }
  void show();
  void onGoToNewMode();
  void onQuit();

  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;

  engine::Node* panel() const { return panel_; }

 private:
  // The steps of the build, after the panel.
  void buildFan();
  void buildIntro();
  void buildFlowers();
  void buildButtons();

  int nextmode_;
  jxUtils::GuankaConf nextconf_;
  std::function<void(const jxUtils::GuankaConf&)> cbOnGoToNewMode_;
  engine::Node* panel_ = nullptr;
  engine::Node* btnGo_ = nullptr;
  engine::Node* btnStay_ = nullptr;
  engine::Node* flowerL_ = nullptr;
  engine::Node* flowerR_ = nullptr;
  engine::Node* fan_ = nullptr;
  bool built_ = false;
};
