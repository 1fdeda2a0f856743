#pragma once
// The main menu panel's model: the kinds of entry it knows (caption and the
// page name reported when the entry is chosen) and where the n-th entry
// stands. Entries read like a page of vertical writing: five columns from
// right to left, rows from the top down.

#include <cstddef>
#include <vector>

namespace mMenuPanel {

inline constexpr int mtEnding = 1;
inline constexpr int mtSetting = 2;
inline constexpr int mtAchieve = 3;
inline constexpr int mtAbout = 4;
inline constexpr int mtIllustrated = 5;
inline constexpr int mtGiftExchange = 6;
inline constexpr int mtForum = 7;
inline constexpr int mtOldEnding = 8;
inline constexpr int mtNotice = 9;
inline constexpr int mtShop = 11;
inline constexpr int mtMainSceneStyle = 12;
inline constexpr int mtPrivacy = 13;

struct Kind {
  int kind;
  const char* caption;
  const char* page;  // analytics page name
};

// Every kind, in the order of their numbers.
const std::vector<Kind>& kinds();
// The kind of that number, or nullptr.
const Kind* find(int kind);

inline constexpr int kColumns = 5;
inline constexpr float kCaptionSize = 60;
inline constexpr float kTouchWidth = 1.5f;  // times the caption's width
inline constexpr float kTouchHeight = 2.f;  // times the caption's height
inline constexpr float kGiftBelow = 5;      // the gift box under the caption

// The centre of entry n (from 0) as fractions of the panel area, x from the
// left, y from the bottom: (0.9 - 0.2 c, 0.9 - 0.3 r) with r = n / 5 and
// c = n mod 5.
struct Place {
  float x;
  float y;
};
Place place(std::size_t n);

// The gift box's wait before each double pulse, for u in [0, 1): 0.5 to 1 s.
float giftPause(double u);

}  // namespace mMenuPanel
