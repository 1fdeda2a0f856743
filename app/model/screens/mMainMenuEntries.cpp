/*
 * Keeps the main menu's entries as one static table and answers questions about it by scanning.
 * The list for display is the table filtered by two settings, while lookups by kind search the
 * whole table, hidden entries included. The decision about reopening the menu builds on that
 * lookup.
 */
#include "app/model/screens/mMainMenuEntries.h"

#include "app/model/screens/mMenuPanel.h"

namespace mMainMenuEntries {

const std::vector<Entry>& table() {
  using namespace mMenuPanel;
  // Row order is the order on the menu, so moving a row moves its entry.
  static const std::vector<Entry> all = {
      {mtEnding, "onEnterJieju", When::Always, Road::Push, "sEnding", true},
      {mtSetting, "onDisplayShezhi", When::Always, Road::Dialog, "uiSetting", false},
      {mtAchieve, "onEnterChengjiu", When::AchievementEnabled, Road::Enter, "sAchievements", true},
      {mtAbout, "onDisplayGuanyu", When::Always, Road::Dialog, "uiAbout", false},
      {mtIllustrated, "onDisplayIllustrated", When::Always, Road::Enter, "sIllustratedMenu", true},
      {mtGiftExchange, "onGiftExchange", When::Always, Road::Call, nullptr, false},
      {mtOldEnding, "onEnterJiejuOld", When::OldEndingEnabled, Road::Push, "sEndingOld", true},
      {mtNotice, "onShowNotice", When::Always, Road::Call, nullptr, false},
      {mtShop, "onEnterShop", When::Always, Road::Push, "sShop", false},
      {mtMainSceneStyle, "onChooseMainSceneStyle", When::Always, Road::Dialog, "uiChooseMainSceneStyle", false},
      {mtPrivacy, "onShowPrivacy", When::Always, Road::Dialog, "uiPrivacy", false},
  };
  return all;
}

// Returns pointers into the static table, so they outlive the vector. With both settings off, nine
// of the eleven entries remain; their relative order is kept.
std::vector<const Entry*> entries(bool achievementEnabled, bool oldEndingEnabled) {
  std::vector<const Entry*> shown;
  for (const auto& e : table()) {
    if (e.when == When::AchievementEnabled && !achievementEnabled) continue;
    if (e.when == When::OldEndingEnabled && !oldEndingEnabled) continue;
    shown.push_back(&e);
  }
  return shown;
}

const Entry* find(int kind) {
  for (const auto& e : table())
    if (e.kind == kind) return &e;
  return nullptr;
}

bool reopensMenuOnDismiss(int kind, std::string_view mainScene) {
  const Entry* e = find(kind);
  // Unknown kinds and entries that open no dialog stop here, so the scene name matters for dialogs
  // only.
  if (!e || e->road != Road::Dialog) return false;
  if (kind == mMenuPanel::mtAbout) return true;
  // A prefix test, so both "sMainEasy" and "sMainEasy2" match. substr shortens its count for a
  // shorter name and does not throw.
  return mainScene.substr(0, 9) == "sMainEasy";
}

}  // namespace mMainMenuEntries
