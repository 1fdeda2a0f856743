/*
 * Prepares what the check-in page shows: ordered rewards, day states, the opening percentage,
 * labels and fortunes. Days are numbered from 1 and progress is the last claimed day, so
 * checkinState and fortuneOf both take day k as claimed while k is at most progress.
 */
#include "app/model/screens/mCheckins.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/utilities/qvLocale.h"
#include "app/utilities/qvLog.h"

namespace mCheckins {

// The order only ranks the rows and is not a position: orders 1, 3 and 7 fill places 0, 1 and 2 of
// the result. Rows with an order of 0 or less are left out.
std::vector<Reward> rewardItems(const ConfMap<CheckinrewardConf>& rows) {
  struct Row {
    int order;
    int id;
    Reward reward;
  };
  std::vector<Row> kept;
  for (const auto& [id, row] : rows) {
    if (!row || row->order() <= 0) continue;
    kept.push_back({row->order(), id, {row->itemid(), row->num()}});
  }
  // The map is keyed by id, so rows of one order stay in id order.
  std::stable_sort(kept.begin(), kept.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
  std::vector<Reward> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Both rows stay in the result, so the second takes a place of its own and pushes later
    // rewards back by one.
    if (i > 0 && kept[i].order == kept[i - 1].order)
      qv::log::warn("mCheckins - two reward rows of one order, taken by id", kept[i - 1].id, kept[i].id);
    out.push_back(kept[i].reward);
  }
  return out;
}

std::vector<Reward> rewardItems() { return rewardItems(ConfigManager::getInstance().getAllCheckinrewardConfs()); }

// With progress 3, days 1 to 3 are checked, day 4 is today's while a check-in is open and
// otherwise waits, and day 5 onward waits.
DayState checkinState(int k, int progress, bool canCheckInToday) {
  if (k <= progress) return DayState::sChecked;
  if (k == progress + 1) return canCheckInToday ? DayState::sToday : DayState::sTillTomorrow;
  return DayState::sTillTomorrow;
}

// Four days reach the full 100: progress 3 gives 75, and progress 5 is held at 100.
float openingPercent(int progress) { return static_cast<float>(std::clamp(25 * progress, 0, 100)); }

std::string dayLabel(int k) {
  // Without a Chinese numeral for k, the label falls back to plain digits.
  const auto numeral = qv::locale::getChineseNum(k);
  return fmt::format("第{}日", numeral ? *numeral : std::to_string(k));
}

std::vector<std::string> verseLines(const std::string& longdesc) {
  return qv::locale::splitstringbychar(longdesc, '$');
}

Fortune fortuneOf(const mCheckInRecord& record, int k) {
  // Keeps progressAt to claimed days; any other day gets an empty fortune without an error being
  // logged.
  if (k < 1 || k > record.progressIndex()) return {};
  const int lot = record.progressAt(k);
  const auto row = record.lotConf(lot);
  if (!row) {
    qv::log::error("mCheckins - no fortune for the lot of a claimed day", k, lot);
    return {};
  }
  return {row->shortdesc(), verseLines(row->longdesc())};
}

bool showsCount(long long num) { return num > 1; }
bool isGold(long long itemid) { return itemid == kvq::ITEMID_GOLD; }

std::string markup(const std::string& text, const std::string& color) {
  return fmt::format("<div fontColor=#{}>{}</div>", color, text);
}

}  // namespace mCheckins
