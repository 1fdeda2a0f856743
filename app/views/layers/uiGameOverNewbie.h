#pragma once
// The tutorial's game-over panel: it suggests a break; replay asks first
// ("小主确定要重新引导吗？") and raises `replay` only on "确定"; on "取消" the
// panel stays.

#include "app/views/layers/uiGameOverCard.h"

class uiGameOverNewbie : public uiGameOverCard {
 public:
  static constexpr const char* kAsk = "小主确定要重新引导吗？";
  explicit uiGameOverNewbie(long long score) : score_(score) {}

  void onReplayTapped() override;
  // The confirmation's answers.
  void onReplayConfirmed();

 protected:
  std::string messageMarkup() const override;

 private:
  long long score_;
};
