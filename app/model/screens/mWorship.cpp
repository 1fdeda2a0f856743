/*
 * Turns a violation count, a number of figures and two times in seconds into the tip to show and
 * the outcome of a tap. tip and tap test the violations first, then the figures, then isDue, so
 * the text and the tap agree on when worship is due; a count of 1 changes the tip alone.
 * readLastWorship supplies the finite time both compare with.
 */
#include "app/model/screens/mWorship.h"

#include <cmath>

#include <fmt/format.h>

#include "app/utilities/qvLocale.h"
#include "app/utilities/qvLog.h"

namespace mWorship {

const Hall& godness() {
  static const Hall hall{"封神台",
                         "lGodness.json",
                         "godness",
                         "baishen_last_date",
                         "baishen_last_checkpoint",
                         "baishen_violation_count",
                         "出神魔之后才可拜神",
                         "心意不诚，神不会接受你的朝拜哦~",
                         "点神台拜神",
                         "Godness",
                         "Godness_pray"};
  return hall;
}

const Hall& princess() {
  static const Hall hall{"公主殿",
                         "lXiaogongzhu.json",
                         "xiaogongju",
                         "xiaogongzhu_last_date",
                         "xiaogongzhu_last_checkpoint",
                         "xiaogongzhu_violation_count",
                         "小公主现身之后才可拜哟",
                         "心意不诚，小公主不会接受你的朝拜哦~",
                         "点神台拜公主",
                         "princess",
                         "princess_pray"};
  return hall;
}

double readLastWorship(const nlohmann::json& stored) {
  if (stored.is_null()) return 0;
  if (stored.is_number()) {
    const double value = stored.get<double>();
    // A NaN would make the comparison in isDue false for good, so a non-finite number falls
    // through to the warning and reads as 0.
    if (std::isfinite(value)) return value;
  }
  qv::log::warn("mWorship - unreadable last worship, taken as never", stored);
  return 0;
}

// The bound is inclusive: after a worship at 1000 the next is due at 87400 exactly.
bool isDue(double now, double lastWorship) { return now >= lastWorship + kInterval; }

int gold(int figureCount) { return figureCount * kGoldPerFigure; }

int violationsAfterVisit(double checkpoint, double reading, int violations) {
  return checkpoint > reading ? violations + 1 : violations;
}

long long waitShichen(double now, double lastWorship) {
  // With 82800 s left this is 11.5, which llround takes away from zero to 12; less than 3600 s
  // left gives 0.
  return std::llround((lastWorship + kInterval - now) / kShichen);
}

std::string waitText(double now, double lastWorship) {
  const long long n = waitShichen(now, lastWorship);
  if (n >= 0 && n <= 99999)
    if (auto text = qv::locale::getChineseNum(static_cast<long>(n))) return fmt::format("{}个时辰", *text);
  return fmt::format("{}个时辰", n);
}

Tip tip(const Hall& hall, int violations, int figureCount, double now, double lastWorship) {
  Tip t;
  if (violations >= 2) {
    t.kind = Tip::Kind::Refused;
    t.line1 = kRefusedTip;
    return t;
  }
  // The kind stays None here, so a warned visit shows neither the prompt nor the wait.
  if (violations == 1) {
    t.warn = true;
    return t;
  }
  if (figureCount == 0) return t;
  if (isDue(now, lastWorship)) {
    t.kind = Tip::Kind::Prompt;
    t.line1 = hall.prompt;
    return t;
  }
  if (lastWorship > now) qv::log::warn("mWorship - the last worship lies ahead of now", lastWorship, now);
  t.kind = Tip::Kind::Wait;
  t.line1 = "距离吉时";
  t.line2 = waitText(now, lastWorship);
  return t;
}

Tap tap(int violations, int figureCount, double now, double lastWorship) {
  if (violations >= 2) return Tap::Refuse;
  if (figureCount == 0) return Tap::NoFigures;
  if (!isDue(now, lastWorship)) return Tap::NotDue;
  return Tap::Grant;
}

}  // namespace mWorship
