/*
 * Turns reward entries into unlock requests, timed power-ups and settings changes. Each entry is
 * checked on its own, then its item id is split into a kind (id / 1000) and an index (id % 1000)
 * that pick the effect. Modes, goddesses and character cards go out through Request, power-ups go
 * to mTimedDaojuManager, and the name-card switch goes to mPlayerSettings. A bad entry is logged
 * and passed over, so the entries after it still take effect.
 */
#include "app/model/player/mItemsWatcher.h"

#include <optional>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/services/serviceValues.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"

namespace {

constexpr long long kAllModes = 101008100;
constexpr long long kAllGoddesses = 101007100;
constexpr long long kKindMode = 101008;
constexpr long long kKindGoddess = 101007;
constexpr long long kKindTimedDaoju = 101013;
constexpr long long kKindNamecard = 101010;
constexpr long long kDaojuBase = 101001000;

using services::wholeNumber;

// The range is checked before the cast to int, so a large value cannot be narrowed into the number
// of some other mode.
bool hasLevel(long long mode) {
  if (mode < 0 || mode > 999) return false;
  return jxUtils::guankaConf(static_cast<int>(mode)) != nullptr;
}

}  // namespace

void mItemsWatcher::init() {}

// Grants every character card of a mode in one sync. Card ids are 102000000 + mode * 1000 + card
// number from 1, so card 2 of mode 5 is 102005002. A mode without card support, or with a card
// count of 0, sends nothing.
void mItemsWatcher::unlockCharIllustrated(int gamemode) {
  if (!jxUtils::isGamemodeSupportCharIllustrated(gamemode)) return;
  nlohmann::json cards = nlohmann::json::array();
  const int count = jxUtils::illustartedCount(gamemode);
  for (int i = 1; i <= count; ++i) {
    cards.push_back(
        {{"num", 1}, {"itemid", 102000000 + gamemode * 1000 + i}, {"state", kvq::CHAR_ILLUSTRATED_CLAIMED}});
  }
  if (!cards.empty()) Request::syncItems(cards);
}

void mItemsWatcher::onRewardReceived(const nlohmann::json& rewards) {
  qv::log::info("[mItemsWatcher]::onRewardReceived", rewards);
  if (!rewards.is_array()) {
    qv::log::error("[mItemsWatcher]::onRewardReceived - the rewards are not a list, ignored", rewards);
    return;
  }
  for (const nlohmann::json& entry : rewards) {
    // value() throws on anything but an object, so the type is tested first; a non-object entry
    // then fails the check below like one with missing fields.
    std::optional<long long> itemid =
        entry.is_object() ? wholeNumber(entry.value("itemid", nlohmann::json())) : std::nullopt;
    std::optional<long long> num = entry.is_object() ? wholeNumber(entry.value("num", nlohmann::json())) : std::nullopt;
    // A count of 0 passes. The unlock branches don't look at the count; only the timed power-ups
    // use it.
    if (!itemid || !num || !services::isItemIdInScheme(*itemid) || *num < 0) {
      qv::log::error("[mItemsWatcher]::onRewardReceived - unreadable reward entry, skipped", entry);
      continue;
    }
    const long long kind = *itemid / 1000;
    const long long index = *itemid % 1000;
    // The two "all" ids must be tested before the kinds: 101008100 also splits into kind 101008
    // and index 100, and would otherwise be taken for the single mode 100.
    if (*itemid == kAllModes) {
      for (const auto& [id, conf] : ConfigManager::getInstance().getAllGuankaConfs()) {
        Request::unlockGamemode(conf->gamemode(), true);
      }
    } else if (*itemid == kAllGoddesses) {
      for (const auto& [id, conf] : ConfigManager::getInstance().getAllGuankaConfs()) {
        if (conf->integer("hasGodness") == 1) Request::unlockGodness(conf->gamemode(), true);
        // Cards are granted for every configured mode, also where hasGodness is not 1.
        unlockCharIllustrated(conf->gamemode());
      }
    } else if (kind == kKindMode) {
      if (!hasLevel(index)) {
        qv::log::error("[mItemsWatcher]::onRewardReceived - no level of the mode, skipped", *itemid);
        continue;
      }
      qv::log::debug("mItemsWatcher::unlockGameMode", index);
      Request::unlockGamemode(static_cast<int>(index), true);
    } else if (kind == kKindGoddess) {
      if (!hasLevel(index)) {
        qv::log::error("[mItemsWatcher]::onRewardReceived - no level of the mode, skipped", *itemid);
        continue;
      }
      qv::log::debug("mItemsWatcher::unlockGodness", index);
      Request::unlockGodness(static_cast<int>(index), true);
      unlockCharIllustrated(static_cast<int>(index));
    } else if (kind == kKindTimedDaoju) {
      // The timed id is mapped to the plain power-up with the same index: 101013002 gives index 2
      // and so 101001002.
      const long long daoju = kDaojuBase + index;
      if (!ConfigManager::getInstance().getDaojuConfById(static_cast<int>(daoju))) {
        qv::log::error("[mItemsWatcher]::onRewardReceived - no power-up of the index, skipped", *itemid);
        continue;
      }
      mTimedDaojuManager::getInstance().gain(daoju, *num);
    } else if (kind == kKindNamecard) {
      // Index 1 only enables the switch and leaves the shown setting as it was; index 2 disables
      // it and also turns the display off. Other indexes have no effect and are not logged.
      if (index == 1) {
        mPlayerSettings::enableShowNamecardInGame(true);
      } else if (index == 2) {
        mPlayerSettings::enableShowNamecardInGame(false);
        mPlayerSettings::showNamecardInGame(false);
      }
    }
  }
}
