/*
 * Lists one figure for each demon-tower row, locked ones included, for the worship hall to show.
 */
#include "app/views/scenes/meta/sGongzhudian.h"

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/model/player/User.h"

QV_REGISTER_VIEW(sGongzhudian)

std::vector<sWorshipHall::Figure> sGongzhudian::figures() const {
  std::vector<Figure> out;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllMoshenConfs()) {
    const std::string key = row->key();
    // The unlocking is asked by the row's guankaItemId(), not its own id; no level row is passed.
    out.push_back({key, "lianhua_moshen_" + key, "ShenMo_moshen_" + key,
                   CurUser && CurUser->isGodnessUnlocked(row->guankaItemId()), nullptr});
  }
  return out;
}
