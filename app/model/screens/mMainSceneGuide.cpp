/*
 * Chooses which building guide the main screen runs next. Each guide in the table is tested first
 * against its stored done flag and then against the player's unlocks, and the first that passes
 * both is returned. The tests can be passed in as functions, or the stored flags and the current
 * player are used.
 */
#include "app/model/screens/mMainSceneGuide.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"

namespace mMainSceneGuide {

const std::vector<Guide>& guides() {
  static const std::vector<Guide> list = {
      {"xinxiu", "小主初入宫闱，需熟记生存守则，方能号令群芳，称霸后宫", "yindao_xinxiugong"},
      {"davuduzi", "听闻紫禁城内有一座神奇的新宫殿落成，小主快去看看吧", "yindao_suiyuxuan"},
      {"huanghou", "听说皇后已从避暑山庄归来，小主不如去景仁宫瞧瞧", "yindao_jingrengong"},
      {"huangzi", "听闻皇上正在大肆赏赐六宫，小主何不去凑个热闹？", "yindao_yangxindian"},
      {"moshen", "传言后宫变态嬷嬷出没，关卡难度骤然提升。敢挑战的，就是万凰之王", "yindao_biantainan"},
  };
  return list;
}

std::string doneKey(const std::string& key) { return "MainGuide_" + key; }

bool isDone(const std::string& key) {
  const auto v = GlobalSwitch::get(doneKey(key));
  return v.is_boolean() && v.get<bool>();
}

namespace {

// Without a current player nothing counts as unlocked.
bool unlocked(long long itemid) { return CurUser && CurUser->isGuankaUnlocked(itemid); }

// The type is tested before the value is read, so an absent or non-boolean entry counts as not
// bought.
bool boughtWithGold(long long itemid) {
  const auto v = GlobalSwitch::get(fmt::format("kGuankaUnlockedByGold_{}", itemid));
  return v.is_boolean() && v.get<bool>();
}

}  // namespace

// The keys must match those in guides(); a key with no branch here is never open, so its guide
// would not run.
bool isOpen(const std::string& key) {
  if (key == "xinxiu") return true;
  if (key == "davuduzi") return unlocked(101004000);
  if (key == "huanghou") return unlocked(101004007);
  if (key == "huangzi") return unlocked(101004009);
  if (key == "moshen") {
    if (!CurUser) return false;
    for (const auto& [id, row] : ConfigManager::getInstance().getAllMoshenConfs()) {
      const long long level = row->guankaItemId();
      const long long god = row->smGuankaItemId();
      // One row is enough to open the guide, through its god or its level, but a row whose level
      // was bought with gold does not count, even if its god is unlocked.
      if ((CurUser->isGodnessUnlocked(god) || unlocked(level)) && !boughtWithGold(level)) return true;
    }
    return false;
  }
  return false;
}

// The done test comes first, so the unlock test, which may walk the whole moshen table, is skipped
// for finished guides.
std::optional<Guide> nextGuide(const std::function<bool(const std::string&)>& done,
                               const std::function<bool(const std::string&)>& open) {
  for (const auto& g : guides())
    if (!done(g.key) && open(g.key)) return g;
  return std::nullopt;
}

std::optional<Guide> nextGuide() { return nextGuide(isDone, isOpen); }

}  // namespace mMainSceneGuide
