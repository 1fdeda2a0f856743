#include "app/model/rules/godKillerRules.h"

#include <memory>

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"

namespace godKillerRules {

std::optional<int> godKey(int gamemode) {
  switch (gamemode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 10:
    case 11: return 11;
    case 4:
    case 5: return 10;
    default: return std::nullopt;
  }
}

std::shared_ptr<const GodkillerConf> goldRow(int gamemode) {
  return ConfigManager::getInstance().getGodkillerConfById(101011000 + gamemode);
}

long long amountFor(int i, const GodkillerConf* row) { return row ? row->god(i) : 0; }

long long total(const std::vector<bool>& drawn, const GodkillerConf* row) {
  long long sum = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i]) sum += amountFor(static_cast<int>(i) + 1, row);
  return sum;
}

}  // namespace godKillerRules
