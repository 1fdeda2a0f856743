#pragma once
// The cold-palace game-over panel: the number of moves the game took.

#include "app/views/layers/uiGameOverCard.h"

class uiGameOverLG : public uiGameOverCard {
 public:
  explicit uiGameOverLG(long long moves) : moves_(moves) {}

 protected:
  std::string messageMarkup() const override;

 private:
  long long moves_;
};
