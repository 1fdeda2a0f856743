#pragma once
// What the seven-day check-in dialog shows, without nodes: the day rewards in
// streak order, the state of each day, the day labels, where the list opens,
// the fortune a claimed day shows and how a reward is drawn.

#include <optional>
#include <string>
#include <vector>

#include "app/configs/ConfigManager.h"

class mCheckInRecord;

namespace mCheckins {

inline constexpr const char* kBrown = "68402a";
inline constexpr const char* kBlue = "34c3d3";
inline constexpr const char* kNeedsNetwork = "您必须联网才能拜神";
inline constexpr const char* kAlreadyToday = "今天已经签到了";

struct Reward {
  long long itemid = 0;
  long long num = 0;
  bool operator==(const Reward&) const = default;
};

enum class DayState { sChecked, sToday, sTillTomorrow };

// The rows whose order is above 0, by order (rows of one order by id, which
// is logged); entry k is the reward of day k.
std::vector<Reward> rewardItems(const ConfMap<CheckinrewardConf>& rows);
// The same from the check-in reward table.
std::vector<Reward> rewardItems();

// Day k (from 1) when `progress` days of the streak are claimed.
DayState checkinState(int k, int progress, bool canCheckInToday);

// The vertical percentage the list opens at (0 shows day 1 at the top).
float openingPercent(int progress);

// "第壹日" for day 1; a day the numerals cannot write keeps its digits.
std::string dayLabel(int k);

// The fortune's verse, one line per "$"-separated piece.
std::vector<std::string> verseLines(const std::string& longdesc);

// The fortune a claimed day shows.
struct Fortune {
  std::string shortdesc;
  std::vector<std::string> lines;
};
// The lot drawn on day k of the record (nothing for a day not claimed); a lot index the result table does not
// hold (a record from an older table) is logged and shows an empty fortune.
Fortune fortuneOf(const mCheckInRecord& record, int k);

// A reward shows its count only above 1; gold shows the three ingots.
bool showsCount(long long num);
bool isGold(long long itemid);

// "<div fontColor=#RRGGBB>TEXT</div>".
std::string markup(const std::string& text, const std::string& color = kBrown);

}  // namespace mCheckins
