/*
 * Orders the item rows for the shop's column and composes the version label.
 */
#include "app/model/screens/mShop.h"

#include <algorithm>

#include "app/configs/ConfigManager.h"

namespace mShop {

std::vector<std::shared_ptr<const DaojuiosConf>> buildOrder(std::vector<std::shared_ptr<const DaojuiosConf>> rows) {
  // Null rows must go before the sort, whose comparison dereferences both sides.
  rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id() > b->id(); });
  return rows;
}

std::vector<std::shared_ptr<const DaojuiosConf>> buildOrder() {
  std::vector<std::shared_ptr<const DaojuiosConf>> rows;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllDaojuConfs()) rows.push_back(row);
  return buildOrder(std::move(rows));
}

std::string versionText(const std::string& version, bool ios, bool simulator, bool android) {
  std::string text = "Build Version:" + version;
  // Only the first flag that is true adds a letter: version "1.2" with both ios and simulator set
  // gives "Build Version:1.2i".
  if (ios)
    text += "i";
  else if (simulator)
    text += "s";
  else if (android)
    text += "a";
  return text;
}

}  // namespace mShop
