#pragma once
// The rules of the power-up item buttons that need no node: what a tap does,
// what the count badge reads, when the undo item becomes usable again, and the
// time-left text of a time-limited copy.

#include <string>

namespace daojuRules {

// What a tap on an item button leads to.
enum class Tap {
  Use,        // a positive count and usable: the item's use mode starts
  NotUsable,  // a positive count but not usable now: the toast kNotUsableTip
  RunOut,     // no copy left: the count strategy's run-out road
};
Tap decideTap(long long count, bool usable);

inline constexpr const char* kNotUsableTip = "现在不可以用哦~~";

// The badge over the button: the count, "99+" above 99; empty for 0 or less,
// where the plus sign stands instead.
std::string badgeText(long long count);

// The undo item after another item took effect: a use of the delete or swap
// item makes it usable; any other id leaves it as it was.
bool undoUsableAfterItemUsed(long long usedItemId, bool usableNow);

// The text of the flip card for the seconds left until a copy expires
// (already less the one second the card takes off).
std::string timeLeftText(double secondsLeft);
inline constexpr const char* kExpiredText = "已失效";

}  // namespace daojuRules
