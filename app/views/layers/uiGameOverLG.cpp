#include "app/views/layers/uiGameOverLG.h"

#include "app/views/layers/gameOverSpecialTexts.h"

std::string uiGameOverLG::messageMarkup() const {
  return gameOverSpecialTexts::markup(gameOverSpecialTexts::lg(moves_));
}
