/*
 * Builds the wall's icons and the text for one achievement, with flags and counters read from the
 * settings store on each call. The icons() without arguments gathers the table's rows and hands
 * them to the overload that sorts, filters and marks them. describe reads no settings: its caller
 * passes in the flag and the counter.
 */
#include "app/model/screens/mAchievementsWall.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"

namespace mAchievementsWall {

namespace {
constexpr const char* kNoCounter = "nil";
}

bool isAchieved(const ChengjiuConf& row) {
  const nlohmann::json v = GlobalSwitch::get(row.key());
  // The flag may be a boolean or a number, where anything but 0 counts as achieved; other types do
  // not.
  return v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0);
}

long long progressOf(const ChengjiuConf& row) {
  if (row.progressKey().empty() || row.progressKey() == kNoCounter) return 0;
  const nlohmann::json v = GlobalSwitch::get(row.progressKey());
  return v.is_number() ? v.get<long long>() : 0;
}

std::vector<Icon> icons(std::vector<std::shared_ptr<const ChengjiuConf>> rows) {
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
  std::vector<Icon> out;
  for (const auto& row : rows) {
    if (!row || row->icon().empty()) continue;
    out.push_back(Icon{row, "chengjiu/" + row->icon(), isAchieved(*row)});
  }
  return out;
}

std::vector<Icon> icons() {
  std::vector<std::shared_ptr<const ChengjiuConf>> rows;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllChengjiuConfs()) rows.push_back(row);
  return icons(std::move(rows));
}

Block describe(const ChengjiuConf& row, bool achieved, long long progress) {
  Block block{{row.name(), row.desc()}, achieved};
  if (achieved) return block;
  if (row.progressKey() == kNoCounter) {
    // The empty line keeps a block not yet achieved at three lines, with or without a counter.
    block.lines.emplace_back();
  } else {
    const long long count = row.count();
    // Progress is capped at the goal, so a counter of 12 for a goal of 10 shows as 10 of 10.
    block.lines.push_back(fmt::format("已完成{}/总计{}", std::min(progress, count), count));
  }
  return block;
}

}  // namespace mAchievementsWall
