#pragma once

// The rules tied to a game mode: which mode a new best unlocks, which mode to
// aim at next, goddess tiles, collection cards and their states, endings, the
// leaderboards of each game type, and a mode's sound files. Stateless: reads
// the game-data tables, CurUser and the settings store, and writes only
// through Request and the settings store.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class GuankaiosConf;
class JiejuConf;
class IllustratedConf;
class IllustratedrewardConf;
class BlackConf;
class mTile;

namespace jxUtils {

using GuankaConf = std::shared_ptr<const GuankaiosConf>;

// Level rows and names.
int guankaItemIdByGamemode(int mode);
GuankaConf guankaConf(int mode);
std::string name(int mode);  // ename; a mode without a row is a broken invariant
std::string cnName(int mode);
std::string gongdianName(int mode);
std::optional<int> gold2unlockGamemode(int mode);
std::optional<std::string> introForGamemode(int mode);
std::optional<std::string> godImage(int mode);
std::optional<std::string> imageNewMode(int mode);
std::string princessImage(const GuankaiosConf& row);
std::optional<int> scoreToUnlock(int mode);
int prevMode(int mode);
std::string image(int mode, const std::string& prefix);
bool supportRank(int mode);

// Unlock rules. `largestTile` may be null.
GuankaConf guanka2unlock(const GuankaiosConf& row, long long score, const mTile* largestTile = nullptr);
GuankaConf nextUnlockByScoreGuanka(const GuankaiosConf& row);
bool isGodness(int mode, int index);
bool canUnlockGodMode(int mode, int imageIndex);

// Endings.
std::shared_ptr<const JiejuConf> tryUnlockEnding(long long mode, long long imageIndex);
std::string endingThumb(const JiejuConf& row);
std::string endingImage(const JiejuConf& row);

// Collection.
inline constexpr const char* ILLUSTRATION_LOCKED = "illustration_locked";
inline constexpr const char* ILLUSTRATION_UNCLAIMED = "illustration_unclaimed";
inline constexpr const char* ILLUSTRATION_NOREWARD = "illustration_noreward";
inline constexpr const char* ILLUSTRATION_CLAIMED = "illustration_claimed";
const std::vector<int>& supportedGameModesForIllustration();
bool isGamemodeSupportCharIllustrated(int mode);
int illustratedCharItemId(int mode, int index);
int illustartedCount(int mode);
int normalCharCountForGameMode(int mode);
std::vector<std::shared_ptr<const IllustratedConf>> illustrationConfs(int mode);
// The card ids of indexes 1..illustartedCount, and how many are not locked.
std::pair<std::vector<int>, int> illustratedCharItemIds(int mode);
// Over illustrationConfs(mode): cards not locked, and the number of rows.
std::pair<int, int> unlockedIllustratedProgress(int mode);
std::string getIllustrationState(long long cardId);
bool hasUnclaimedIlluReward();
bool hasUnclaimedIlluRewardForGamemode(int mode);
std::shared_ptr<const IllustratedrewardConf> getCompletionRewardConf(int mode);
std::vector<std::shared_ptr<const BlackConf>> blackIllustratedConfs(int mode);

// Leaderboards. Game types outside the five give none.
std::optional<std::string> leaderboardId(const GuankaiosConf& row, const std::string& gameType);
std::optional<std::string> getRankNotifyKey(const std::string& gameType);
std::optional<std::string> getRankHelpKey(const std::string& gameType);
std::optional<std::string> getRankNameForGameType(const std::string& gameType);

// A fixed leaderboard list: the entries {gamemode, id, image, name}, the
// selector id and the report event name.
struct LeaderboardList {
  std::shared_ptr<nlohmann::json> list;
  std::string selectorId;
  std::string reportEvent;
};
// copy true: a deep copy of the list; false: the shared list itself.
LeaderboardList allLeaderboardData(bool copy = true);
LeaderboardList allLenggongLeaderboardData(bool copy = true);
LeaderboardList allWeekNormalLeaderboardData(bool copy = true);
LeaderboardList allWeekSkillLeaderboardData(bool copy = true);
LeaderboardList allPrincessLeaderboardData(bool copy = true);
std::optional<std::string> leaderboardIdForGamemode(int mode);
std::optional<std::string> lenggongLeaderboardIdForGamemode(int mode);
std::optional<std::string> weekNormalLeaderboardIdForGamemode(int mode);
std::optional<std::string> weekSkillLeaderboardIdForGamemode(int mode);
std::optional<std::string> princessLeaderboardIdForGamemode(int mode);
GuankaConf guankaConfByRankId(const std::string& rankId);
nlohmann::json getRankSelectConfig();

// The three power-up items: undo, delete, swap.
const std::vector<int>& daojuItemIds();

// Sound files (the extension is the setting "effect_ext").
std::string backgroundMusic(const std::string& path);
std::string effectFilename(const std::string& prefix, const std::string& suffix);
std::string effect(const GuankaiosConf& row, const std::string& suffix);
std::optional<std::string> weekyEffect(const GuankaiosConf& row, const std::string& suffix,
                                       const std::string& gameType);
std::optional<std::string> effect2(const GuankaiosConf& row, const mTile& tile);
std::string unlockeffect();

// Goddess bits: modes 0, 1, 2, 3, 4, 7, 10, 11, 12, 13 own bits 1..10; bit 0
// is always set.
long long getGodnessBits();
void saveGodnessBits(long long bits);

// Older lock flags of the settings store (default true = locked).
bool isGamemodeLocked(int mode);
bool isLGGamemodeLocked(int mode);
bool isGodModeLocked(int mode);
bool isEndingLocked(const std::string& key);
void lockGamemode(int mode);
void lockGodMode(int mode);
void lockEnding(const std::string& key);
void unlockGodMode(int mode);

// Logs every row of the player tables at debug level.
void printDB();

}  // namespace jxUtils
