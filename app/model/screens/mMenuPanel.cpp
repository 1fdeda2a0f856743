/*
 * Static lookup data for the menu's entry kinds, plus the arithmetic that places an entry and
 * times the gift box.
 */
#include "app/model/screens/mMenuPanel.h"

namespace mMenuPanel {

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {mtEnding, "异闻", "Ending"},
      {mtSetting, "设置", "Setting"},
      {mtAchieve, "成就", "Achievement"},
      {mtAbout, "关于", "About"},
      {mtIllustrated, "图鉴", "IllustrationMenu"},
      {mtGiftExchange, "兑换", "ExchangeGift"},
      {mtForum, "社区", "Forum"},
      {mtOldEnding, "旧结局", "OldEnding"},
      {mtNotice, "公告", "SystemNotice"},
      {mtShop, "商店", "Shop"},
      {mtMainSceneStyle, "样式", "MainSceneStyle"},
      {mtPrivacy, "隐私", "Privacy"},
  };
  return all;
}

const Kind* find(int kind) {
  for (const auto& k : kinds())
    if (k.kind == kind) return &k;
  return nullptr;
}

Place place(std::size_t n) {
  const auto r = static_cast<float>(n / kColumns);
  const auto c = static_cast<float>(n % kColumns);
  return {0.9f - 0.2f * c, 0.9f - 0.3f * r};
}

// Maps u linearly: 0 gives 0.5 s and 0.5 gives 0.75 s.
float giftPause(double u) { return 0.5f + 0.5f * static_cast<float>(u); }

}  // namespace mMenuPanel
