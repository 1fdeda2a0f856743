/*
 * Lists one figure for each level row that has a god, except in modes 12 and 13, for the worship
 * hall to show.
 */
#include "app/views/scenes/meta/sGodness.h"

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/model/player/User.h"

QV_REGISTER_VIEW(sGodness)

std::vector<sWorshipHall::Figure> sGodness::figures() const {
  std::vector<Figure> out;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllGuankaConfs()) {
    if (!row->hasGodness() || row->gamemode() == 12 || row->gamemode() == 13) continue;
    const std::string word = row->ename();
    // Without a current user the unlocked flag is false.
    out.push_back({word, "lianhua_" + word, "ShenMo_" + word, CurUser && CurUser->isGodnessUnlocked(row->id()), row});
  }
  return out;
}
