// The settings dialog's columns: which switches, their keys and defaults, and
// where captions and switches stand.
#include <gtest/gtest.h>

#include <vector>

#include "app/model/screens/mSettingColumns.h"

namespace {

using S = mSettingColumns::Switch;

// Compares the column list of the settings dialog with a table of kinds, captions, keys, defaults
// and positions. The list runs from right to left, x going from 0.7 down to 0.1, and the flag
// passed to columns decides whether the name-card column at the end is there.
TEST(SettingColumnsTest, ColumnsRightToLeftWithTheNameCardsOnlyWhereAllowed) {
  struct Case {
    S kind;
    const char* caption;
    const char* key;
    bool unsetOn;
    float captionX, captionY, switchX, switchY;
    float captionApY;  // 0.5 centred, 1 hanging from its top
  };
  // The two short captions are centred at 0.9 above switches at 0.7. The two longer ones hang from
  // 0.97 with their switches lower, at 0.6.
  const std::vector<Case> table = {
      {S::Music, "音乐", "music_is_on", true, 0.7f, 0.9f, 0.7f, 0.7f, 0.5f},
      {S::Effect, "音效", "effect_is_on", true, 0.5f, 0.9f, 0.5f, 0.7f, 0.5f},
      {S::RankInGame, "实时更新排名", "kShowRankInGame", false, 0.3f, 0.97f, 0.3f, 0.6f, 1.f},
      {S::Namecard, "显示小主等级", "kShowNamecardInGame", false, 0.1f, 0.97f, 0.1f, 0.6f, 1.f},
  };
  const auto all = mSettingColumns::columns(true);
  ASSERT_EQ(all.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& c = table[i];
    const auto& col = all[i];
    EXPECT_EQ(col.kind, c.kind) << i;
    EXPECT_EQ(col.caption, c.caption) << i;
    EXPECT_EQ(col.key, c.key) << i;
    EXPECT_EQ(col.unsetOn, c.unsetOn) << i;
    EXPECT_FLOAT_EQ(col.captionAt.x, c.captionX) << i;
    EXPECT_FLOAT_EQ(col.captionAt.y, c.captionY) << i;
    EXPECT_FLOAT_EQ(col.switchAt.x, c.switchX) << i;
    EXPECT_FLOAT_EQ(col.switchAt.y, c.switchY) << i;
    EXPECT_FLOAT_EQ(col.captionAp.y, c.captionApY) << i;
    // Caption and switch of a column share one vertical anchor, so the same expected value serves
    // both.
    EXPECT_FLOAT_EQ(col.switchAp.y, c.captionApY) << i;
  }
  const auto without = mSettingColumns::columns(false);
  ASSERT_EQ(without.size(), 3u);
  // The list loses its last entry and the other columns keep their order.
  EXPECT_EQ(without.back().kind, S::RankInGame) << "the leftmost column stays empty";
}

}  // namespace
