/*
 * Purchases are counted per item and day in the player's key-value store, and the count picks the
 * price multiplier. Both the purchase event and a price query call checkNewDay first, so counts
 * from an earlier day are cleared before they are read.
 */
#include "app/model/player/mDaojuPriceStrategy.h"

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/services/serviceValues.h"
#include "app/net/Request.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvLog.h"

namespace {
constexpr const char* kDateKey = "daojuBuyCount_date";
std::string countKey(long long itemid) { return fmt::format("daojuBuyCount_{}", itemid); }

long long countToday(long long itemid) {
  // Without a user, or with an unreadable count, the item is priced as if none were bought today.
  if (!CurUser) return 0;
  return services::wholeNumber(CurUser->getKV(countKey(itemid), 0)).value_or(0);
}
}  // namespace

mDaojuPriceStrategy& mDaojuPriceStrategy::getInstance() {
  static mDaojuPriceStrategy instance;
  return instance;
}

void mDaojuPriceStrategy::init() {
  // Calling init again must not leave two listeners, or each purchase would count twice.
  if (listener_ != 0) uifunc::removeListener(listener_);
  listener_ = uifunc::addListener(kvq::EVT_ON_BUY_DAOJU, [](const qv::QvEvent& e) { getInstance().onBuy(e.json()); });
}

void mDaojuPriceStrategy::checkNewDay() {
  if (!CurUser) return;
  const nlohmann::json stored = CurUser->getKV(kDateKey, "");
  if (stored.is_string() && TimeService::isTodate(stored.get<std::string>())) return;
  const std::string today = TimeService::getTodateStr();
  // Date and zeroed counts go out in one call, so the new date isn't stored apart from the reset
  // it stands for.
  nlohmann::json pairs{{kDateKey, today}};
  for (int itemid : jxUtils::daojuItemIds()) pairs[countKey(itemid)] = 0;
  Request::setKVs(pairs);
  Request::uploadCloudArchive();
}

void mDaojuPriceStrategy::onBuy(const nlohmann::json& payload) {
  std::optional<long long> itemid =
      payload.is_object() ? services::wholeNumber(payload.value("itemid", nlohmann::json())) : std::nullopt;
  std::optional<long long> num =
      payload.is_object() ? services::wholeNumber(payload.value("num", nlohmann::json())) : std::nullopt;
  if (!itemid || !num || *num < 0) {
    qv::log::error("mDaojuPriceStrategy - unreadable purchase, not counted", payload);
    return;
  }
  // Must precede the count, or today's purchase would be added to an earlier day's number.
  checkNewDay();
  Request::setKV(countKey(*itemid), countToday(*itemid) + *num);
  Request::uploadCloudArchiveForce();
}

double mDaojuPriceStrategy::getMultiplier(long long itemid) {
  checkNewDay();
  const long long n = countToday(itemid);
  // The count before the purchase decides: 4 bought gives 1.0, 5 gives 1.2, 20 gives 2.0.
  if (n < 5) return 1.0;
  if (n < 10) return 1.2;
  if (n < 20) return 1.5;
  return 2.0;
}

double mDaojuPriceStrategy::getPrice(long long itemid) {
  auto row = busfunc::getItemConfByItemid(itemid);
  if (!row) return 0;
  return static_cast<double>(row->number("price")) * getMultiplier(itemid);
}
