#pragma once
// The swipe scene of mode 2: the standard scene, plus a first-game guide
// that runs once per player data (the cloud key kHuafeiNewbieGuide) on the
// first fresh board: the mode's black collection text typed out over a dark
// layer, then a hand pointing at the board; a tap then removes the layer and
// opens the card of the board's black tile (uiUnlockBlackIllustrated).

#include "app/views/scenes/play/sGame.h"

class sGame2 : public sGame {
 public:
  static constexpr const char* kGuideKey = "kHuafeiNewbieGuide";
  static constexpr const char* kGuideLayerName = "huafeiGuide";
  static constexpr const char* kBlackCardName = "uiUnlockBlackIllustrated";

  void onNewGame(bool isNew) override;
  void _beginGuide();

 private:
  void guideTyped(engine::Node* layer, int blackId);
  // The guide's text typing itself out in its frame on the layer.
  std::shared_ptr<engine::ui::RichText> addGuideText(engine::Node* layer, const std::string& markup);
  // Watches the typing; once it has finished, guideTyped.
  void watchTyping(const engine::Node::Ptr& layer, const std::shared_ptr<engine::ui::RichText>& text, int blackId);
};
