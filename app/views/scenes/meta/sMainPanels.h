#pragma once
// The panels of the main screen that survive a visit to another screen: the
// menu, the leaderboard chooser and the three game choosers. Each has its own
// memory key, set when the panel opens (or when it is left for another
// screen) and cleared by the panel's own close or back action; a rebuild
// reopens every panel whose key is exactly true.
//
// "kHasAnyUIDisplaying" says whether any of them is showing, which holds the
// guides, the notice and the check-in back. It is kept as the union of the
// five panel keys, never cleared by one panel on its own: closing the menu
// while a chooser is still open leaves it set, so nothing opens over the
// chooser.
//
// All keys live in the memory layer of the settings store only.

#include <array>
#include <string_view>

#include "app/configs/kvq.h"

namespace sMainPanels {

inline constexpr const char* kMainOpenMenu = kvq::kMainOpenMenu;
inline constexpr const char* kMainOpenRank = kvq::kMainOpenRank;
inline constexpr const char* kDisplayLenggong = "kDisplayLenggong";
inline constexpr const char* kDisplayGameWkNormal = "kDisplayGameWkNormal";
inline constexpr const char* kDisplayGameWkSkill = "kDisplayGameWkSkill";
inline constexpr const char* kHasAnyUIDisplaying = "kHasAnyUIDisplaying";

inline constexpr std::array<const char*, 5> kPanels = {kMainOpenMenu, kMainOpenRank, kDisplayLenggong,
                                                       kDisplayGameWkNormal, kDisplayGameWkSkill};

// Sets the panel's key and the union.
void open(std::string_view panel);
// Clears the panel's key; the union stays set while another panel's is set.
void close(std::string_view panel);
// The panel's key holds exactly true.
bool isOpen(std::string_view panel);
// "kHasAnyUIDisplaying" holds true.
bool anyShowing();

}  // namespace sMainPanels
