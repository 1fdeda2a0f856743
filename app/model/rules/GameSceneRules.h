#pragma once
// The small decisions of the game scenes, apart from their nodes: names by
// game type, the merge particle, the music, the replay road, the unlock
// test's outcome, the members of the item bar, the board's geometry and the
// heads-up variants.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Types.h"

namespace gameSceneRules {

// "nm" for normal and princess games, "wk_skill", "wk_normal", "lg"; "" for
// anything else.
std::string readableGameType(const std::string& gameType);

// The merge particle preloaded for a mode: "flower_0" in modes 1, 2 and 9,
// "flower_4" in mode 7, "flower_7" in every other mode.
std::string mergeParticleName(int gamemode);

// The music of a game, before its extension: "music/zhousai" in
// weekly-normal games, "music/jiqiaosai" in weekly-skill games, else the
// level row's music.
std::string musicFor(const std::string& gameType, const std::string& rowMusic);

// The replay after a confirmation: the lottery only for a replay from the
// game-over dialog, where the scene offers it and the board holds a tile.
enum class ReplayRoad { Plain, Lottery };
ReplayRoad replayRoad(const std::string& reason, bool supportsLottery, std::size_t tilesOnBoard);

// The new-level unlock test, given the level the score unlocks (none: no
// value), whether it is locked and its mode.
struct UnlockOutcome {
  bool unlock = false;           // unlock it and celebrate
  bool recordAnalytics = false;  // it was locked
};
UnlockOutcome unlockOutcome(std::optional<int> mode, bool locked);

// The level row has a god-killer button unless its supportKillGod is 0 (a
// missing field counts as support).
bool hasGodKiller(const nlohmann::json& levelRow);

// The members of the item bar, in order.
enum class BarMember { Undo, Delete, Swap, GodKiller };
std::vector<BarMember> itemBarMembers(bool daojuAllowed, bool godKiller);

// The x of the item bar's centre on the bottom strip: the strip's middle,
// or as far right of it as keeps `gap` between the bar and the settings
// button's right edge (all in the strip's space).
float itemBarCentreX(float stripWidth, float settingsRight, float barWidth, float gap);

// The board of the swipe scenes: a cell 140 x 120 times the scale, a border
// 0 wide and 25 times the scale high.
struct BoardGeometry {
  engine::Size cell;
  engine::Size border;
};
BoardGeometry swipeBoardGeometry(double scale);

// The six heads-up variants.
enum class HudVariant { Standard, Huanghou, Yuyinger, Huangzi, LG, Newbie };
struct HudPlan {
  bool progressBar = false;  // the collection bar (or the plain line where the mode has none)
  bool moveLine = false;     // the cold-palace move panel instead
  float barAboveBoard = 55;  // bottom of the bar above the board's top
  std::vector<std::string> sceneries;
  enum class Panel { Standard, Gold, Moves, None } panel = Panel::Standard;
  bool itemBar = false;
  bool settingsButton = false;
  bool switchesInputOn = true;
};
HudPlan hudPlan(HudVariant variant);

// Text of a score label ("%d").
std::string scoreText(long long n);
// Text of the best-score label: the number, except a cold-palace best that
// stands for no finished game yet (9999 moves or more), which reads "—".
std::string bestScoreText(const std::string& gameType, long long n);

// What the cold palace's spider says when tapped (one, at random).
const std::vector<std::string>& spiderLines();

}  // namespace gameSceneRules
