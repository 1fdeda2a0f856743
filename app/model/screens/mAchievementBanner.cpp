/*
 * Finds an achievement row by its key text and turns it into the banner's image path and name,
 * scanning the table afresh on each call.
 */
#include "app/model/screens/mAchievementBanner.h"

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/utilities/qvLog.h"

namespace {
// A key stored as a number still compares as its text.
std::string keyText(const ChengjiuConf& row) {
  // The raw field is read because its type varies: a number 1001 becomes "1001", while a missing
  // field or another type reads as empty text.
  const nlohmann::json* v = row.field("key");
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return v->dump();
  return {};
}
}  // namespace

std::shared_ptr<const ChengjiuConf> mAchievementBanner::findConf(const std::string& key) {
  for (const auto& [id, row] : ConfigManager::getInstance().getAllChengjiuConfs()) {
    if (row && keyText(*row) == key) return row;
  }
  qv::log::error("Achievement Config not found!", key);
  return nullptr;
}

std::optional<mAchievementBanner::Content> mAchievementBanner::contentFor(const std::string& key) {
  const auto row = findConf(key);
  if (row && !row->icon().empty()) return Content{fmt::format("chengjiu/{}", row->icon()), row->name()};
  // An unknown key logs twice, findConf's error and this warning; a row without an icon logs only
  // the warning.
  qv::log::warn(fmt::format("Achievement key [{}] not found", key));
  return std::nullopt;
}
