#pragma once
// The god killer's confirmation: the card lKillGodTip on the dark paper
// pattern over a dimmed screen, the message "现在杀神魔可以获得<gold>元宝哦"
// (the amount in red), and the buttons 我要等等 (cancel) and 就是现在
// (confirm: the event "confirm" on its own event component, then it closes).
// A tap on the card between the buttons does nothing; a tap outside it
// cancels. Built when its enter transition has finished.

#include <string>

#include "app/QVView.h"

namespace engine::ui {
class RichText;
}

class uiKillGodTip : public QVView {
 public:
  explicit uiKillGodTip(long long gold = 0) : gold_(gold) {}

  // The message's markup for an amount.
  static std::string messageText(long long gold);

  void onCancel();
  void onConfirm();
  void setupUiOnEnterDidFinish() override;

  long long gold() const { return gold_; }
  engine::Node* bg() const { return bg_; }
  engine::Node* btnHoldon() const { return btnHoldon_; }
  engine::Node* layout() const { return layout_; }
  engine::ui::RichText* message() const { return message_; }

 protected:
  void afterCreate() override;

 private:
  long long gold_;
  bool confirmed_ = false;
  engine::Node* bg_ = nullptr;
  engine::Node* btnHoldon_ = nullptr;
  engine::Node* layout_ = nullptr;
  engine::ui::RichText* message_ = nullptr;
};
