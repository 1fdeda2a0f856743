#pragma once
// Buying copies of a power-up item with gold during a game: the two offers
// of an item row and the purchase itself, which the in-level purchase dialog
// runs on a tap of its buy buttons.
//
// The gold is compared with the price before anything is asked of Request:
// its buyDaojus answers success without items when the gold is short, so a
// short purchase is refused here, says so with the toast kGoldShortTip and
// changes nothing.

#include <array>

class DaojuiosConf;

namespace daojuPurchase {

struct Offer {
  int count = 1;
  long long price = 0;
};
// One copy for the row's price, three for its price3.
std::array<Offer, 2> offers(const DaojuiosConf& row);

inline constexpr const char* kGoldShortTip = "元宝不足";
inline constexpr const char* kBoughtTip = "购买成功~";
inline constexpr const char* kToastKey = "shopBuyItem";

enum class Result { Bought, GoldShort, Failed };

// True when the player's gold covers the price.
bool affordable(long long price, long long gold);

// With enough gold: buyDaojus of one record {itemid, num = count} at the
// price; on success the analytics record, the toast kBoughtTip for count
// seconds under kToastKey and the global event EVT_CHONGHUA_USE_GOLD [price].
// Short of gold: the toast kGoldShortTip and nothing else. An offer without a
// positive price (a row that lacks it) is not for sale: logged, Failed.
Result buy(long long itemid, const Offer& offer);

}  // namespace daojuPurchase
