#include "app/model/rules/daojuRules.h"

#include <cmath>

#include <fmt/format.h>

#include "app/configs/kvq.h"

namespace daojuRules {

Tap decideTap(long long count, bool usable) {
  if (count <= 0) return Tap::RunOut;
  return usable ? Tap::Use : Tap::NotUsable;
}

std::string badgeText(long long count) {
  if (count <= 0) return {};
  if (count > 99) return "99+";
  return std::to_string(count);
}

bool undoUsableAfterItemUsed(long long usedItemId, bool usableNow) {
  if (usedItemId == kvq::ITEMID_HDH || usedItemId == kvq::ITEMID_JH) return true;
  return usableNow;
}

std::string timeLeftText(double secondsLeft) {
  constexpr double kHour = 3600, kDay = 24 * kHour;
  if (secondsLeft >= kDay) return fmt::format("剩{}{}", static_cast<long long>(std::floor(secondsLeft / kDay)), "天");
  if (secondsLeft >= 23 * kHour) return "不足一天";
  if (secondsLeft >= kHour)
    return fmt::format("剩{}{}", static_cast<long long>(std::floor(secondsLeft / kHour)), "小时");
  if (secondsLeft >= 60) return fmt::format("剩{}{}", static_cast<long long>(std::floor(secondsLeft / 60)), "分钟");
  return "不足1分钟";
}

}  // namespace daojuRules
