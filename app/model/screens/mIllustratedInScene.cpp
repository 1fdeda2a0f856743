/*
 * Derives a mode's card ids from its rule table and checks card states through jxUtils. The list
 * from itemids can be passed straight to anyUnclaimed, which reads the states afresh on each call.
 */
#include "app/model/screens/mIllustratedInScene.h"

#include "app/configs/ConfigManager.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvLog.h"

namespace mIllustratedInScene {

std::vector<long long> itemids(int gamemode) {
  std::vector<long long> out;
  const GameConf* rules = GameConf::lookup(gamemode);
  if (!rules) {
    qv::log::error("mIllustratedInScene - no rule table for the mode", gamemode);
    return out;
  }
  const int count = static_cast<int>(rules->tiles.size());
  for (int index = 1; index <= count; ++index) {
    const int id = jxUtils::illustratedCharItemId(gamemode, index);
    // A tile without a collection row is skipped but keeps its index, so the later ids do not
    // shift.
    if (ConfigManager::getInstance().getIllustratedConfById(id)) out.push_back(id);
  }
  return out;
}

bool anyUnclaimed(const std::vector<long long>& itemids) {
  // The search ends at the first unclaimed card. An empty list, as a mode without rules gives,
  // answers false.
  for (long long id : itemids)
    if (jxUtils::getIllustrationState(id) == jxUtils::ILLUSTRATION_UNCLAIMED) return true;
  return false;
}

}  // namespace mIllustratedInScene
