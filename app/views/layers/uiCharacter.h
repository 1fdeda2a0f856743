#pragma once
// The player's dressed figure: back hair, clothes, head with its closed-eye
// overlay, front hair (back to front), 200 x 295 from the layout lCharacter.
// Dressed from the slot map when made and again at every "onItemEquipped";
// blinks once its enter transition has finished (eyes open for a time drawn
// once per figure between 1.5 and 2.5 s, closed for 0.1 s).

#include <memory>

#include "app/QVView.h"

class uiCharacter : public QVView {
 public:
  static constexpr float kBlinkClosed = 0.1f;

  static std::shared_ptr<uiCharacter> create();

  // Put a hairstyle's or a piece of clothing's images on the figure without
  // touching the slot map; an id without its row (or of the other slot)
  // changes nothing.
  void _replaceHair(long long itemId);
  void _replaceWear(long long itemId);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  float openFor() const { return openFor_; }
  engine::Node* hairBack() const { return hairBack_; }
  engine::Node* clothes() const { return clothes_; }
  engine::Node* head() const { return head_; }
  engine::Node* closeEye() const { return closeEye_; }
  engine::Node* hairFront() const { return hairFront_; }

 protected:
  void afterCreate() override;

 private:
  void dressFromSlots();

  float openFor_ = 2.f;
  bool blinking_ = false;
  engine::Node* hairBack_ = nullptr;
  engine::Node* clothes_ = nullptr;
  engine::Node* head_ = nullptr;
  engine::Node* closeEye_ = nullptr;
  engine::Node* hairFront_ = nullptr;
};
