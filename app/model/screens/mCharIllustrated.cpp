/*
 * Decides which collection cards a scene offers during play. The constructor fills the flag map
 * once through the ownership test; offer() then relies on that map alone, so cards gained
 * elsewhere during the scene do not change its answers.
 */
#include "app/model/screens/mCharIllustrated.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvLog.h"

mCharIllustrated::mCharIllustrated(int gamemode, const std::function<bool(long long)>& owned)
    : gamemode_(gamemode), isSupport_(jxUtils::isGamemodeSupportCharIllustrated(gamemode)) {
  if (!isSupport_) return;
  // An empty owned function counts as owning nothing, which leaves every card open to an offer.
  for (const auto& row : jxUtils::illustrationConfs(gamemode)) collected_[row->id()] = owned && owned(row->id());
}

std::optional<mCharIllustrated::Offer> mCharIllustrated::offer(int mode, int index, std::optional<bool> withDialog,
                                                               std::optional<int> position) {
  if (!isSupport_) return std::nullopt;
  const long long id = jxUtils::illustratedCharItemId(mode, index);
  auto it = collected_.find(id);
  if (it == collected_.end()) {
    qv::log::debug("mCharIllustrated - no card of the scene for", mode, index);
    return std::nullopt;
  }
  if (it->second) return std::nullopt;
  // The flag is set as the offer is made, so the same card coming up again stops at the check
  // above.
  it->second = true;
  Offer o;
  o.cardId = id;
  o.index = index;
  // A flag given by the caller wins over the index, so an explicit false keeps even index 4 from
  // opening a dialog.
  o.withDialog = withDialog.value_or(index >= kMinCharIlluPopupIndex);
  o.position = position.value_or(-1);
  o.key = queueKey(index);
  o.godness = jxUtils::isGodness(mode, index);
  return o;
}

std::string mCharIllustrated::queueKey(int index) { return fmt::format("uiUnlockCharIllustrated_{}", index); }
