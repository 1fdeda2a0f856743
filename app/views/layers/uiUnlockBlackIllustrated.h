#pragma once
// The card of mode 2's black tile: the card frame with the tile's name, tag
// and picture and two purple leaves. It ignores taps on its background and
// closes only through its button "我知道啦".
//
// Made with the id of a black-tile row, added to a parent by the caller.

#include <memory>

#include "app/QVView.h"

class BlackConf;
namespace engine {
class LayerColor;
}

class uiUnlockBlackIllustrated : public QVView {
 public:
  static std::shared_ptr<uiUnlockBlackIllustrated> create(int blackId);
  explicit uiUnlockBlackIllustrated(int blackId) : blackId_(blackId) {}

  void afterCreate() override;
  void dismiss();
  bool isClosing() const { return closing_; }

 private:
  int blackId_;
  std::shared_ptr<const BlackConf> row_;
  engine::LayerColor* bgLayer_ = nullptr;
  engine::Node* content_ = nullptr;
  bool closing_ = false;
};
