/*
 * Puts a confirmation between the replay tap and the card's replay event, so that this tap alone
 * neither raises the event nor removes the card.
 */
#include "app/views/layers/uiGameOverNewbie.h"

#include "app/model/rules/gameOverSpecialTexts.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "app/views/plugins/pluginOnGameOver.h"

void uiGameOverNewbie::onReplayTapped() {
  if (isLeaving()) return;
  auto ask = QVView::make<uiDialogConfirm>();
  ask->setName("uiDialogConfirm");
  ask->setText(kAsk);
  std::weak_ptr<uiGameOverNewbie> weak = std::static_pointer_cast<uiGameOverNewbie>(shared_from_this());
  // The question is a separate dialog that may outlive the panel, hence the weak capture.
  ask->setOnConfirm([weak] {
    if (auto self = weak.lock()) self->onReplayConfirmed();
  });
  // Above the panel, which stands over the board.
  if (ask->show()) ask->setLocalZOrder(pluginOnGameOver::kDialogZOrder + 1);
}

// raiseAndLeave() tests leaving_ again, so a confirmation that arrives after Back was tapped does
// nothing.
void uiGameOverNewbie::onReplayConfirmed() { raiseAndLeave(kReplay); }

std::string uiGameOverNewbie::messageMarkup() const {
  (void)score_;
  return gameOverSpecialTexts::markup(gameOverSpecialTexts::newbie());
}
