#pragma once
// The god killer's help: five vertical lines on a framed panel (80 % x 80 %
// of the visible size) over a dimmed screen, titled "一键杀神玩法". A tap
// anywhere closes it (nothing in it catches taps). Built when its enter
// transition has finished; show() does nothing (its opener adds it).

#include <functional>
#include <string>
#include <vector>

#include "app/QVView.h"

class uiGodKillerHelp : public QVView {
 public:
  static constexpr const char* kTitle = "一键杀神玩法";
  static const std::vector<std::string>& lines();

  void setCallback(std::function<void()> cb) { cb_ = std::move(cb); }
  void show() {}
  void onQuit();
  void setupUiOnEnterDidFinish() override;

  engine::Node* bg() const { return bg_; }
  engine::Node* btnHoldon() const { return btnHoldon_; }

 protected:
  void afterCreate() override;

 private:
  std::function<void()> cb_;
  engine::Node* bg_ = nullptr;
  engine::Node* btnHoldon_ = nullptr;
};
