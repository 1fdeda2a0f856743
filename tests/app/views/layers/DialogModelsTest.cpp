// What the game-over and pre-game dialogs show, decided without nodes.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/rules/beforePlayLines.h"
#include "app/model/rules/gameOverTexts.h"

namespace {

// Calls the functions behind the game-over and pre-game dialogs directly and compares their texts,
// colours and sizes with tables of cases. No scene or player is needed, because each result
// depends on the arguments alone. Pending answers, missing saved games and scores already passed
// are covered beside the ordinary values.
TEST(GameOverTextsTest, RankAndGapLines) {
  EXPECT_EQ(gameOverTexts::rankText(12), "12");
  EXPECT_EQ(gameOverTexts::rankText(-1), "...");
  EXPECT_EQ(gameOverTexts::rankText(0), "...");  // answered without a rank

  // A prev of -1 means the score above has not arrived, and that wins over a missing saved game:
  // -1 with no current score gives "..." and not "--".
  struct Case {
    double prev;
    std::optional<long long> current;
    const char* text;
  } cases[] = {
      {900, 512, "388"},         {900.7, 512, "388"},  // the score above taken as an integer
      {-1, 512, "..."},                                // still fetching
      {900, std::nullopt, "--"},                       // no saved game: nothing to subtract from
      {-1, std::nullopt, "..."}, {400, 512, "0"},      // already past it: no negative gap
      {512, 512, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(gameOverTexts::gapText(c.prev, c.current), c.text) << c.prev;
}

TEST(BeforePlayLinesTest, UnlockTextLinesAndTopPanelHeight) {
  EXPECT_EQ(beforePlayLines::unlockLines("一行"), (std::vector<std::string>{"一行"}));
  // The text is split at each "$", and the empty piece between two of them stays as a blank line.
  EXPECT_EQ(beforePlayLines::unlockLines("a$b$$c"), (std::vector<std::string>{"a", "b", "", "c"}));
  struct Case {
    std::size_t lines;
    // The heights grow by 40 a line up to five lines (140, 260, 300) and by 25 after that: seven
    // lines give 300 + 2 * 25 = 350.
    float height;
  } cases[] = {{1, 140}, {4, 260}, {5, 300}, {7, 350}, {8, 375}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(beforePlayLines::topPanelHeight(c.lines), c.height) << c.lines;
}

TEST(BeforePlayLinesTest, PlayerPanelByMode) {
  // From two rows up, each further row adds 40: 350, 390, 430. XINXIU shows one row, with a wider
  // gap, at 350, and has no next-unlock row even when the next level is locked.
  struct Case {
    int mode;
    bool lockedNext;
    bool collection, score, next, rank;
    float gap, height;
  } cases[] = {
      {kvq::GAMEMODE_XINXIU, true, true, false, false, false, 25, 350},
      {kvq::GAMEMODE_MOSHEN_DAVUDUZI, true, false, true, true, true, 15, 390},
      {kvq::GAMEMODE_MOSHEN_ANLINGRONG, false, false, true, false, true, 15, 350},
      {kvq::GAMEMODE_DAVUDUZI, true, true, true, true, true, 15, 430},
      {kvq::GAMEMODE_YUYINGER, false, true, true, false, true, 15, 390},
  };
  for (const auto& c : cases) {
    const auto p = beforePlayLines::playerPanel(c.mode, c.lockedNext);
    EXPECT_EQ(p.collection, c.collection) << c.mode;
    EXPECT_EQ(p.score, c.score) << c.mode;
    EXPECT_EQ(p.nextUnlock, c.next) << c.mode;
    EXPECT_EQ(p.rank, c.rank) << c.mode;
    EXPECT_FLOAT_EQ(p.gap, c.gap) << c.mode;
    EXPECT_FLOAT_EQ(p.height, c.height) << c.mode;
  }
}

TEST(BeforePlayLinesTest, ScoreLineAndPointsToTheNextLevel) {
  const engine::Color4B reached{0x00, 0x72, 0x66, 255}, shortOf{0xaf, 0x36, 0x34, 255};
  auto line = beforePlayLines::scoreLine(600, 500);
  EXPECT_EQ(line.current, "600");
  EXPECT_EQ(line.best, "500");
  EXPECT_EQ(line.currentColor, reached);
  // A score equal to the best already counts as reached.
  EXPECT_EQ(beforePlayLines::scoreLine(500, 500).currentColor, reached);
  EXPECT_EQ(beforePlayLines::scoreLine(20, 500).currentColor, shortOf);
  // No saved game: no current score, the record's best still shows.
  line = beforePlayLines::scoreLine(std::nullopt, 1200);
  EXPECT_EQ(line.current, "--");
  EXPECT_EQ(line.best, "1200");

  // A missing score counts as 0, so all 2000 points remain, and a surplus is cut to 0 instead of
  // going negative.
  EXPECT_EQ(beforePlayLines::pointsToNextUnlock(2000, 512), 1488);
  EXPECT_EQ(beforePlayLines::pointsToNextUnlock(2000, std::nullopt), 2000);
  EXPECT_EQ(beforePlayLines::pointsToNextUnlock(2000, 2500), 0);
}

}  // namespace
