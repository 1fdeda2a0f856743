#pragma once
// The one rule of the weekly game scenes (swipe and tap alike) on the score
// report before the leaderboard opens: a weekly game reports first only
// while the weekly game of its type is still valid (begun this week); after
// the week has ended the leaderboard opens without a report. Games of the
// other types are not weekly, so this rule never lets them report.

#include <string>

class mGuanka;

namespace weeklyRule {

// True for the weekly-normal and weekly-skill game types.
bool isWeeklyGameType(const std::string& gameType);

// For a weekly game type: whether the level record's weekly game of that
// type is valid. False for other types and for a missing record.
bool canReportScoreBeforeEnterRank(const std::string& gameType, const mGuanka* guanka);

}  // namespace weeklyRule

namespace weeklyRule {

// Before a weekly game begins: a stored weekly game of that type that is no
// longer valid (begun in an earlier week) is dropped, so the model starts a
// new weekly game instead of loading a stale one. True when one was dropped.
bool dropStaleWeeklyGame(const std::string& gameType, mGuanka& guanka);

}  // namespace weeklyRule
