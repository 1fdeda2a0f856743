/*
 * Turns an item row into offers and carries a purchase through: price check, gold check, request,
 * then the effects of success. Each refusal returns before the request is made, so buyDaojus sees
 * only a positive price that the player's gold covers.
 */
#include "app/views/layers/daojuPurchase.h"

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"

namespace daojuPurchase {

// A row with price 10 and price3 27 gives {1, 10} and {3, 27}; price3 is the total for three, not
// a unit price.
std::array<Offer, 2> offers(const DaojuiosConf& row) { return {Offer{1, row.price()}, Offer{3, row.price3()}}; }

bool affordable(long long price, long long gold) { return price <= gold; }

Result buy(long long itemid, const Offer& offer) {
  if (offer.price <= 0) {
    // A row without its price would give the copies away.
    qv::log::error("daojuPurchase - no price, not for sale", itemid, offer.count, offer.price);
    return Result::Failed;
  }
  // Without a current user the gold counts as 0, so a priced offer ends as GoldShort.
  const long long gold = CurUser ? CurUser->gold() : 0;
  if (!affordable(offer.price, gold)) {
    qv::log::info("daojuPurchase - gold short", itemid, offer.price, gold);
    TOAST(kGoldShortTip);
    return Result::GoldShort;
  }
  // The callback writes this local by reference and it is read right after the call, so the
  // callback has to run before buyDaojus returns.
  bool ok = false;
  const nlohmann::json items = nlohmann::json::array({{{"itemid", itemid}, {"num", offer.count}}});
  Request::buyDaojus(items, offer.price, [&ok, itemid, offer](const Request::Response&) {
    ok = true;
    umeng::recordBuyDaojuInLevel(itemid, offer.count);
    TOAST(kBoughtTip, static_cast<float>(offer.count), std::string(kToastKey));
    uifunc::dispatchEvent(kvq::EVT_CHONGHUA_USE_GOLD, nlohmann::json::array({offer.price}));
  });
  return ok ? Result::Bought : Result::Failed;
}

}  // namespace daojuPurchase
