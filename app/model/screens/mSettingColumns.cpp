/*
 * Lays out the settings switches as a table, each row tying a switch to its key, its unset value
 * and its place. The rows run from right to left, x falling by 0.2 from 0.7.
 */
#include "app/model/screens/mSettingColumns.h"

#include "app/model/player/mPlayerSettings.h"

namespace {
// The anchors: a caption anchored at its top centre grows downward from its point, a centred one
// grows both ways.
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
constexpr engine::Vec2 kTopCentre{0.5f, 1.f};
}  // namespace

std::vector<mSettingColumns::Column> mSettingColumns::columns(bool namecardAllowed) {
  std::vector<Column> out = {
      {Switch::Music, "音乐", "music_is_on", true, kCentre, {0.7f, 0.9f}, kCentre, {0.7f, 0.7f}},
      {Switch::Effect, "音效", "effect_is_on", true, kCentre, {0.5f, 0.9f}, kCentre, {0.5f, 0.7f}},
      // The six-character captions hang from near the top, above their switches.
      {Switch::RankInGame,
       "实时更新排名",
       "kShowRankInGame",
       false,
       kTopCentre,
       {0.3f, 0.97f},
       kTopCentre,
       {0.3f, 0.6f}},
  };
  // Added last because it stands leftmost, at x 0.1; without it the other columns keep their
  // places.
  if (namecardAllowed)
    out.push_back({Switch::Namecard,
                   "显示小主等级",
                   "kShowNamecardInGame",
                   false,
                   kTopCentre,
                   {0.1f, 0.97f},
                   kTopCentre,
                   {0.1f, 0.6f}});
  return out;
}

std::vector<mSettingColumns::Column> mSettingColumns::columns() {
  return columns(mPlayerSettings::isShowNamecardEnabledInGame());
}
