#pragma once
// The columns of the settings dialog, read from right to left: the title in
// the rightmost, then one switch a column (music, effects, live rank and,
// where name cards are allowed, name cards). Each switch stores its setting
// the moment it is tapped; the table says which, with its caption and where
// caption and switch stand (fractions of the panel area, x from the left, y
// from the bottom, with the anchor placed there).

#include <string>
#include <vector>

#include "engine/Types.h"

class mSettingColumns {
 public:
  static constexpr const char* kTitle = "设置";

  enum class Switch { Music, Effect, RankInGame, Namecard };

  struct Column {
    Switch kind;
    std::string caption;
    std::string key;  // the settings key the switch stores
    bool unsetOn;     // what an unset key reads as
    engine::Vec2 captionAp, captionAt;
    engine::Vec2 switchAp, switchAt;
  };

  // The switch columns, right to left; the name-card column only when the
  // player may show name cards (mPlayerSettings::isShowNamecardEnabledInGame).
  static std::vector<Column> columns(bool namecardAllowed);
  static std::vector<Column> columns();
};
