/*
 * Keeps the chosen weekly skill item; a tap without stock leaves the earlier choice standing for
 * confirmed().
 */
#include "app/model/rules/wkSkillChoice.h"

#include "app/model/rules/jxUtils.h"

const std::vector<int>& wkSkillChoice::items() { return jxUtils::daojuItemIds(); }

wkSkillChoice::Tap wkSkillChoice::tap(int itemid, long long count) {
  if (count <= 0) return Tap::RunOut;
  chosen_ = itemid;
  return Tap::Chosen;
}
