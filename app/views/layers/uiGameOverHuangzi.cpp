/*
 * Extends the shared card with a sound effect played after the base build, and with a message made
 * from the gold handed to the constructor.
 */
#include "app/views/layers/uiGameOverHuangzi.h"

#include "app/model/rules/gameOverSpecialTexts.h"
#include "app/views/plugins/pluginAudio.h"

void uiGameOverHuangzi::afterCreate() {
  uiGameOverCard::afterCreate();
  // setupUiOnEnterDidFinish() looks this component up and stays silent without it.
  addComponent(pluginAudio::kName);
}

void uiGameOverHuangzi::setupUiOnEnterDidFinish() {
  uiGameOverCard::setupUiOnEnterDidFinish();
  if (auto* audio = component<pluginAudio>()) audio->playEffect(kVoice);
}

std::string uiGameOverHuangzi::messageMarkup() const {
  return gameOverSpecialTexts::markup(gameOverSpecialTexts::huangzi(gold_));
}
