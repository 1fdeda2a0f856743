#pragma once
// The card of mode 2's black tile: the card frame with the tile's name, tag
// and picture and two purple leaves. It ignores taps on its background and
// closes only through its button "我知道啦".
//
// Made with the id of a black-tile row, added to a parent by the caller.

#include <array>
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
  // The steps of the build, in order.
  void buildBackdrop();
  void buildContent();
  std::array<engine::Node*, 2> buildLeaves();
  void playOpening(const std::array<engine::Node*, 2>& leaves);

  int blackId_;
  std::shared_ptr<const BlackConf> row_;
  engine::LayerColor* bgLayer_ = nullptr;
  engine::Node* content_ = nullptr;
  bool closing_ = false;
};
