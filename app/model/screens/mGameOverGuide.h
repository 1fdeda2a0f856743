#pragma once
// The first game-over guide's decisions: when a game over shows the guide in
// place of the game-over dialog, how many tile-delete items it gives, its
// story lines, and what a tap on its mask does at each phase.

#include <string>
#include <vector>

namespace mGameOverGuide {

inline constexpr int kMaxItems = 3;
inline constexpr float kGiftInterval = 0.3f;

// Mode 0, mode 2's level still locked and no tile-delete item held (timed
// copies do not count). A weekly-skill game never shows it: its delete button
// carries a fixed count the gift cannot raise, so the forced use would leave
// the player on the ended board; that game over gets the usual dialog.
bool timeToGiveUserHDH(int mode, const std::string& gameType, bool mode2Unlocked, long long hdhCount);
// 3 less the count held, never below 0.
int giftCount(long long hdhCount);

// The four story lines as rich-text markup.
const std::vector<std::string>& storyLines();

enum class Phase { Reveal, Continue, HandOver, Gifting, ForcedUse, Done };
// The phase after a tap on the mask (the phase itself when the tap does
// nothing).
Phase afterMaskTap(Phase phase);

}  // namespace mGameOverGuide
