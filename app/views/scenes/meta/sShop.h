#pragma once

// The item shop: one row per power-up item with its count and a buy button,
// the player's gold and the app's version. Pushed from the main screen; pops
// back. On exit it asks for the cloud upload and reports the visit's
// purchases.

#include <map>
#include <memory>

#include "app/model/screens/mShop.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/scenes/BaseScene.h"

class DaojuiosConf;

class sShop : public BaseScene {
 public:
  static constexpr const char* kToastKey = "shopBuyItem";

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  void onBuy(const std::shared_ptr<const DaojuiosConf>& row);
  void onBack();

  const mShop::Tally& tally() const { return tally_; }
  engine::Node* holder() const { return holder_; }

 private:
  void draw();
  // The way back and the title board; the column of items under the gold counter.
  void addHeading();
  void addColumn();
  engine::Node::Ptr makeRow(const std::shared_ptr<const DaojuiosConf>& row);

  engine::Node* holder_ = nullptr;
  mShop::Tally tally_;
  std::vector<uifunc::ListenerHandle> listeners_;
};
