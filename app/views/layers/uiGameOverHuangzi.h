#pragma once
// The prince's game-over panel: the gold won in the game, the prince's voice.

#include "app/views/layers/uiGameOverCard.h"

class uiGameOverHuangzi : public uiGameOverCard {
 public:
  static constexpr const char* kVoice = "huangshangzhanbai";
  explicit uiGameOverHuangzi(long long gold) : gold_(gold) {}

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  std::string messageMarkup() const override;

 private:
  long long gold_;
};
