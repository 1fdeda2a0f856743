#pragma once
// The tutorial's game-over panel: on a dimmed screen that takes every touch,
// the card with "小主已无路可走，要不要回宫逛逛冷静一下" and two buttons.
// Replay asks "小主确定要重新引导吗？" first; on "确定" the panel raises
// "replay" on its event component and goes, on "取消" it stays. Back raises
// "back2main" and goes. Both events carry no payload.

#include <memory>

#include "app/QVView.h"

class uiGameOverNewbie : public QVView {
 public:
  static constexpr const char* kMessage = "小主已无路可走，要不要回宫逛逛冷静一下";
  static constexpr const char* kConfirmText = "小主确定要重新引导吗？";

  explicit uiGameOverNewbie(long long score = 0) : score_(score) {}

  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  void onReplay();
  void onBack();

 private:
  long long score_;
};
