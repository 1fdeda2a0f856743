#pragma once
// The card of the character the replay lottery drew (390 x 590): the card's
// name in 「」, its description on a rounded plate, the character's picture
// (sprite frame "<mode>/<index>") with a flower effect, and the start button,
// which calls the confirmation action with the picture node. It pops in when
// created (0 to 1.1 in 0.1 s, then 1 in 0.1 s) and is a child of the box
// dialog, leaving with it.

#include <functional>
#include <memory>
#include <string>

#include "app/QVView.h"

namespace engine::ui {
class Button;
}

class uiLotteryPicked : public QVView {
 public:
  static constexpr float kWidth = 390, kHeight = 590;

  uiLotteryPicked(int gamemode, int index) : gamemode_(gamemode), index_(index) {}

  void setOnConfirmCallback(std::function<void(std::shared_ptr<engine::Node>)> action) {
    onConfirm_ = std::move(action);
  }
  void onStart();

  int gamemode() const { return gamemode_; }
  int index() const { return index_; }
  int cardItemId() const { return cardItemId_; }
  engine::Node* image() const { return image_.get(); }
  engine::ui::Button* btnStart() const { return btnStart_; }

  // The card's title text for a card name.
  static std::string titleText(const std::string& name) { return "「" + name + "」"; }

 protected:
  void afterCreate() override;

 private:
  // The steps of the build, in order.
  void buildTexts(const std::string& name, const std::string& desc);
  void buildImage();
  void buildStartButton();

  int gamemode_;
  int index_;
  int cardItemId_ = 0;
  std::shared_ptr<engine::Node> image_;
  engine::ui::Button* btnStart_ = nullptr;
  std::function<void(std::shared_ptr<engine::Node>)> onConfirm_;
};
