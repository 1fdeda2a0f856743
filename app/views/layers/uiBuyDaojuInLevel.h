#pragma once
// The dialog that sells copies of one power-up item for gold during a game:
// one copy for the item's price, three for its price3. The game scene opens
// it over itself when an item ran out (its onDaojuRunOut). A buy goes
// through daojuPurchase (the gold is compared first; short, the toast
// "元宝不足" and nothing else); the dialog stays open after a purchase, and
// the item buttons and the gold counter follow the inventory. A tap outside
// the panel closes it once its 0.2 s opening has ended; while it closes, taps
// on it do nothing.

#include <array>
#include <memory>

#include "app/QVView.h"

class DaojuiosConf;
class QVButton;
class uiGold2;

class uiBuyDaojuInLevel : public QVView {
 public:
  static constexpr float kWidth = 566, kHeight = 660;

  explicit uiBuyDaojuInLevel(int itemid) : itemid_(itemid) {}

  // Closes with the closing animation (a tap outside the panel).
  void onDismiss();
  // A tap on the buy button of an offer (0: one copy, 1: three).
  void onBuy(int offer);

  bool isOpening() const { return opening_; }
  bool isClosing() const { return closing_; }
  engine::Node* panel() const { return panel_; }
  engine::Node* bg() const { return bg_; }
  uiGold2* gold() const { return gold_; }

 protected:
  void afterCreate() override;

 private:
  // The steps of the build, in order.
  void buildBackdrop();
  void buildPanel();
  std::array<engine::Node*, 2> buildLeaves();
  void buildTitle();
  void buildOffers();
  engine::Node::Ptr buildOfferRow(int i, int count, long long price);
  void buildGold();
  void playOpening(const std::array<engine::Node*, 2>& leaves);

  int itemid_;
  std::shared_ptr<const DaojuiosConf> conf_;
  engine::Node* bg_ = nullptr;
  QVButton* catcher_ = nullptr;
  engine::Node* panel_ = nullptr;
  uiGold2* gold_ = nullptr;
  bool opening_ = true;
  bool closing_ = false;
};
