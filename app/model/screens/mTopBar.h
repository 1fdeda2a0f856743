#pragma once
// The top area of the main screen: the row of four lanterns (check-in, mail,
// leaderboards, menu), the shop button below them, and the numbers that
// place them.

#include <string>
#include <string_view>

namespace mTopBar {

inline constexpr float kLanternGap = 20;              // between the lanterns of the row
inline constexpr float kCaptionAbove = 68;            // caption centre above the lantern's bottom centre
inline constexpr float kShopInset = 50;               // the shop row from the area's bottom-left corner
inline constexpr float kShopCaptionGap = 2;           // the shop caption's top under the button's bottom
inline constexpr float kMarkX = 0.8f, kMarkY = 0.8f;  // the menu lantern's corner mark
inline constexpr float kMarkDX = 12, kMarkDY = -30;   // right of the caption, never on it
inline constexpr float kMarkScale = 1.2f, kMarkHalfPulse = 0.5f;

inline constexpr const char* kCaptionCheckin = "btn_qiandao";
inline constexpr const char* kCaptionMail = "btn_xinjian";
inline constexpr const char* kCaptionRank = "btn_paihang";
inline constexpr const char* kCaptionMenu = "btn_caidan";
inline constexpr const char* kMark = "tishi";
inline constexpr const char* kShop = "btn_maimaimai";
inline constexpr const char* kShopCaption = "买买买";

// The lantern of every lantern of the row: "levelui/denglong" when the stored
// style is the rich "sMainEasy", "levelui/denglong1" for any other.
std::string lanternImage(std::string_view storedStyle);
// The same for the style the player settings hold now.
std::string lanternImage();

}  // namespace mTopBar
