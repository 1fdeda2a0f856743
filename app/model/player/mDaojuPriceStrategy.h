#pragma once
// A daily price multiplier for buying power-ups with gold: the more bought
// today, the dearer. Today's counts live in the player's key-value store
// ("daojuBuyCount_date", "daojuBuyCount_<item id>").

#include "app/utilities/GlobalEventBus.h"

class mDaojuPriceStrategy {
 public:
  static mDaojuPriceStrategy& getInstance();
  // Follows EVT_ON_BUY_DAOJU {itemid, num}.
  void init();
  // The item row's price times today's multiplier; 0 for an item without a row.
  double getPrice(long long itemid);
  // 1 below 5 purchases today, 1.2 below 10, 1.5 below 20, else 2.
  double getMultiplier(long long itemid);
  // On a new day: today's date stored, the three counts back to 0, archive uploaded.
  void checkNewDay();

 private:
  mDaojuPriceStrategy() = default;
  void onBuy(const nlohmann::json& payload);
  uifunc::ListenerHandle listener_ = 0;
};
