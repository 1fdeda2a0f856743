/*
 * Fills the shared card's text from the constructor's move count.
 */
#include "app/views/layers/uiGameOverLG.h"

#include "app/model/rules/gameOverSpecialTexts.h"

std::string uiGameOverLG::messageMarkup() const {
  return gameOverSpecialTexts::markup(gameOverSpecialTexts::lg(moves_));
}
