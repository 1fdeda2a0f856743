#pragma once
// The common card of the three small game-over panels (the prince's gold
// game, the cold palace, the tutorial): a dim layer that swallows every
// touch, the card layout lGameOverLG on a patterned fill, a message in rich
// text under the card's top, and the two buttons btnReplay and btnBackToMain.
// Back raises `back2main` on the panel and removes it; replay is the
// panel's own (onReplayTapped). Built when it enters the scene; it takes no
// tap once it is leaving.

#include <functional>
#include <string>

#include "app/QVView.h"

namespace engine::ui {
class RichText;
}

class uiGameOverCard : public QVView {
 public:
  static constexpr const char* kReplay = "replay";
  static constexpr const char* kBack2Main = "back2main";

  // Listens to the panel's two events for its opener.
  void onEvents(std::function<void()> replay, std::function<void()> back2main);

  virtual void onReplayTapped();
  void onBackTapped();

  engine::Node* card() const { return card_; }
  engine::ui::RichText* message() const { return message_; }
  bool isLeaving() const { return leaving_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  // The message's markup.
  virtual std::string messageMarkup() const = 0;
  // Raises the event and removes the panel.
  void raiseAndLeave(const char* event);

 private:
  engine::Node* card_ = nullptr;
  engine::ui::RichText* message_ = nullptr;
  bool leaving_ = false;
};
