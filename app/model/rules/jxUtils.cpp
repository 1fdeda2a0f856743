#include "app/model/rules/jxUtils.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PKVStore.h"
#include "app/db/PUser.h"
#include "app/model/boards/mTile.h"
#include "app/model/player/User.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"

namespace jxUtils {

namespace {

constexpr int kGuankaBase = 101004000;
constexpr int kTutorial = 14;
constexpr int kEmpress = 7;
constexpr int kPrince = 9;

ConfigManager& conf() { return ConfigManager::getInstance(); }

GuankaConf requireConf(int mode, const char* what) {
  GuankaConf row = guankaConf(mode);
  if (!row) throw qv::AssertionError(fmt::format("{}{}", what, mode));
  return row;
}

int minorOf(long long id) { return static_cast<int>((id % 1000000) / 1000); }

std::string typeText(const std::string& gameType) { return gameType; }

bool isIOS() { return engine::platform::isIOS(); }

template <class... Args>
void warnLog(const char* title, const Args&... args) {
  qv::log::warn(title, args...);
}

std::string effectExt() {
  return GlobalSwitch::get<std::string>(kvq::KEFFECT_EXT, engine::platform::isAndroid() ? "aac" : "m4a");
}

bool fileExists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

}  // namespace

// --- level rows and names ---------------------------------------------------

int guankaItemIdByGamemode(int mode) { return kGuankaBase + mode; }

GuankaConf guankaConf(int mode) { return conf().getGuankaConfById(guankaItemIdByGamemode(mode)); }

std::string name(int mode) { return requireConf(mode, "name not found for ")->ename(); }
std::string cnName(int mode) { return requireConf(mode, "cnName not found for ")->cnName(); }
std::string gongdianName(int mode) { return requireConf(mode, "gongdianName not found for ")->gongdian(); }

std::optional<int> gold2unlockGamemode(int mode) {
  GuankaConf row = guankaConf(mode);
  if (!row) return std::nullopt;
  return row->gold2unlock();
}

std::optional<std::string> introForGamemode(int mode) {
  GuankaConf row = guankaConf(mode);
  return row ? std::optional<std::string>(row->intro()) : std::nullopt;
}

std::optional<std::string> godImage(int mode) {
  GuankaConf row = guankaConf(mode);
  return row ? std::optional<std::string>(row->godimage()) : std::nullopt;
}

std::optional<std::string> imageNewMode(int mode) {
  GuankaConf row = guankaConf(mode);
  return row ? std::optional<std::string>(row->imgBig()) : std::nullopt;
}

std::string princessImage(const GuankaiosConf& row) { return row.godimage(); }

std::optional<int> scoreToUnlock(int mode) {
  GuankaConf row = guankaConf(mode);
  return row ? std::optional<int>(row->unlockscore()) : std::nullopt;
}

int prevMode(int mode) {
  GuankaConf row = guankaConf(mode);
  return row ? row->prevMode() : -1;
}

std::string image(int mode, const std::string& prefix) {
  GuankaConf row = guankaConf(mode);
  return fmt::format("{}_{}", prefix, row ? row->ename() : std::string());
}

bool supportRank(int mode) { return mode != kTutorial; }

// --- unlock rules -------------------------------------------------------------

GuankaConf guanka2unlock(const GuankaiosConf& row, long long score, const mTile* largestTile) {
  const int played = row.gamemode();
  for (int next : row.nextModes()) {
    GuankaConf nextRow = guankaConf(next);
    if (!nextRow) continue;
    if (played == kTutorial) {
      if (largestTile && largestTile->imgname() == 4) return nextRow;
    } else if (nextRow->unlockscore() <= score && !(CurUser && CurUser->isGuankaUnlocked(nextRow->id()))) {
      return nextRow;
    }
  }
  if (GuankaConf empress = guankaConf(kEmpress)) {
    if (empress->unlockscore() <= score && !(CurUser && CurUser->isGuankaUnlocked(empress->id()))) return empress;
  }
  int goddesses = 0;
  for (const auto& [id, r] : conf().getAllGuankaConfs()) {
    if (r->hasGodness() && CurUser && CurUser->isGodnessUnlocked(r->id())) ++goddesses;
  }
  if (goddesses >= 2) return guankaConf(kPrince);
  return nullptr;
}

GuankaConf nextUnlockByScoreGuanka(const GuankaiosConf& row) {
  if (row.gamemode() == kTutorial) return nullptr;
  auto locked = [](const GuankaiosConf& r) { return !(CurUser && CurUser->isGuankaUnlocked(r.id())); };
  GuankaConf best;
  for (int next : row.nextModes()) {
    GuankaConf nextRow = guankaConf(next);
    if (!nextRow || !locked(*nextRow)) continue;
    if (!best || nextRow->unlockscore() < best->unlockscore()) best = nextRow;
  }
  if (best) return best;
  GuankaConf empress = guankaConf(kEmpress);
  if (empress && locked(*empress)) return empress;
  return nullptr;
}

bool isGodness(int mode, int index) { return index == ((mode == 4 || mode == 5) ? 10 : 11); }

bool canUnlockGodMode(int mode, int imageIndex) { return imageIndex == 11 || (mode == 4 && imageIndex == 10); }

// --- endings ------------------------------------------------------------------

std::shared_ptr<const JiejuConf> tryUnlockEnding(long long mode, long long imageIndex) {
  std::shared_ptr<const JiejuConf> found;
  for (const auto& [id, row] : conf().getAllJiejuConfs()) {
    if (row->gamemode() == mode && row->key() == imageIndex) return row;
  }
  return found;
}

std::string endingThumb(const JiejuConf& row) {
  return fmt::format("ends/end_thumb_{}_{}", row.gamemode(), row.index());
}

std::string endingImage(const JiejuConf& row) { return fmt::format("ends/end{}_{}", row.gamemode(), row.index()); }

// --- collection ------------------------------------------------------------------

const std::vector<int>& supportedGameModesForIllustration() {
  static const std::vector<int> modes = {14, 0, 2, 3, 1, 4, 5, 6, 7, 9, 10, 11};
  return modes;
}

bool isGamemodeSupportCharIllustrated(int mode) {
  const auto& modes = supportedGameModesForIllustration();
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

int illustratedCharItemId(int mode, int index) { return 102000000 + mode * 1000 + index; }

int illustartedCount(int mode) {
  switch (mode) {
    case 4: return 10;
    case 5: return 12;
    case 9: return 10;
    case 14: return 4;
    default: return 11;
  }
}

int normalCharCountForGameMode(int mode) {
  switch (mode) {
    case 4: return 9;
    case 5: return 10;
    case 9: return 9;
    case 14: return 3;
    default: return 10;
  }
}

std::vector<std::shared_ptr<const IllustratedConf>> illustrationConfs(int mode) {
  std::vector<std::shared_ptr<const IllustratedConf>> rows;
  for (const auto& [id, row] : conf().getAllIllustratedConfs()) {
    if (minorOf(id) == mode) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
  return rows;
}

std::string getIllustrationState(long long cardId) {
  User::ItemPtr item = CurUser ? CurUser->getItemByItemId(cardId) : nullptr;
  if (!item) return ILLUSTRATION_LOCKED;
  if (item->getState() == "default") {
    auto row = conf().getIllustratedConfById(static_cast<int>(cardId));
    if (row && row->rewardItemId() > 0 && row->num() > 0) return ILLUSTRATION_UNCLAIMED;
    return ILLUSTRATION_NOREWARD;
  }
  return ILLUSTRATION_CLAIMED;
}

std::pair<std::vector<int>, int> illustratedCharItemIds(int mode) {
  std::vector<int> ids;
  int unlocked = 0;
  for (int i = 1; i <= illustartedCount(mode); ++i) {
    ids.push_back(illustratedCharItemId(mode, i));
    if (getIllustrationState(ids.back()) != ILLUSTRATION_LOCKED) ++unlocked;
  }
  return {ids, unlocked};
}

std::pair<int, int> unlockedIllustratedProgress(int mode) {
  auto rows = illustrationConfs(mode);
  int unlocked = 0;
  for (const auto& row : rows) {
    if (getIllustrationState(row->id()) != ILLUSTRATION_LOCKED) ++unlocked;
  }
  return {unlocked, static_cast<int>(rows.size())};
}

bool hasUnclaimedIlluReward() {
  if (!CurUser) return false;
  for (const auto& [rowId, item] : CurUser->getAllItems()) {
    if (item->getItemId() / 1000000 == 102 && getIllustrationState(item->getItemId()) == ILLUSTRATION_UNCLAIMED) {
      return true;
    }
  }
  return false;
}

bool hasUnclaimedIlluRewardForGamemode(int mode) {
  for (const auto& row : illustrationConfs(mode)) {
    if (getIllustrationState(row->id()) == ILLUSTRATION_UNCLAIMED) return true;
  }
  return false;
}

std::shared_ptr<const IllustratedrewardConf> getCompletionRewardConf(int mode) {
  for (const auto& [id, row] : conf().getAllIllustratedrewardConfs()) {
    if (row->gamemode() == mode) return row;
  }
  return nullptr;
}

std::vector<std::shared_ptr<const BlackConf>> blackIllustratedConfs(int mode) {
  std::vector<std::shared_ptr<const BlackConf>> rows;
  for (const auto& [id, row] : conf().getAllBlackConfs()) {
    if (row->gamemode() == mode) rows.push_back(row);
  }
  return rows;
}

// --- leaderboards ------------------------------------------------------------------

namespace {

constexpr const char* NORMAL = "GAMEATYPE_NORMAL";
constexpr const char* WEEKY_SKILL = "GAMEATYPE_WEEKY_SKILL";
constexpr const char* WEEKY_NORMAL = "GAMEATYPE_WEEKY_NORMAL";
constexpr const char* LENGGONG = "GAMEATYPE_LENGGONG";
constexpr const char* PRINCESS = "GAMEATYPE_PRINCESS";

struct Character {
  int mode;
  const char* word;
  const char* name;
};

// The modes of the leaderboard lists, in list order.
constexpr Character kCharacters[] = {
    {0, "davuduzi", "甄若棠"},   {2, "huafei", "华小妃"},   {3, "meizhuang", "眉小庄"},
    {1, "anlingrong", "安小容"}, {4, "wenyuan", "文小鸳"},  {7, "huanghou", "皇小后"},
    {9, "huangzi", "皇小上"},    {10, "yelanyi", "叶小依"}, {11, "yuyinger", "余小莺"},
};

nlohmann::json buildList(const char* idPattern, const char* imagePrefix, bool withPrince) {
  nlohmann::json list = nlohmann::json::array();
  for (const Character& c : kCharacters) {
    if (c.mode == kPrince && !withPrince) continue;
    list.push_back({{"gamemode", c.mode},
                    {"id", fmt::format(fmt::runtime(idPattern), c.word)},
                    {"image", fmt::format("{}{}", imagePrefix, c.word)},
                    {"name", c.name}});
  }
  return list;
}

std::shared_ptr<nlohmann::json>& sharedList(int which) {
  static std::shared_ptr<nlohmann::json> lists[5] = {
      std::make_shared<nlohmann::json>(buildList("{}_zongbang", "rank/zongbang_", true)),
      std::make_shared<nlohmann::json>(buildList("lg_{}_zongbang", "rank/lenggongbang_", false)),
      std::make_shared<nlohmann::json>(buildList("wk_{}_zhoubang", "rank/zongbang_", false)),
      std::make_shared<nlohmann::json>(buildList("wk_skill_{}_zhoubang", "rank/zongbang_", false)),
      std::make_shared<nlohmann::json>(nlohmann::json::array({
          {{"gamemode", 12},
           {"id", "princess_davuduzi_zongbang"},
           {"image", "rank/zongbang_davuduzi"},
           {"name", "魔神若棠"},
           {"android", 1},
           {"ios", 1}},
          {{"gamemode", 13},
           {"id", "princess_anlingrong_zongbang"},
           {"image", "rank/zongbang_anlingrong"},
           {"name", "魔神小容"},
           {"android", 2},
           {"ios", 2}},
      })),
  };
  return lists[which];
}

LeaderboardList listOf(int which, bool copy, const char* selector, const char* event) {
  const std::shared_ptr<nlohmann::json>& shared = sharedList(which);
  return {copy ? std::make_shared<nlohmann::json>(*shared) : shared, selector, event};
}

std::optional<std::string> idInList(int which, int mode) {
  for (const nlohmann::json& entry : *sharedList(which)) {
    if (entry["gamemode"] == mode) return entry["id"].get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> leaderboardId(const GuankaiosConf& row, const std::string& gameType) {
  if (gameType == NORMAL || gameType == PRINCESS) return row.rankIdNm();
  if (gameType == WEEKY_SKILL) return row.rankIdWkSkill();
  if (gameType == WEEKY_NORMAL) return row.rankIdWkNormal();
  if (gameType == LENGGONG) return row.rankIdLg();
  warnLog("leaderboardId not found!", typeText(gameType), row.id());
  return std::nullopt;
}

std::optional<std::string> getRankNotifyKey(const std::string& gameType) {
  if (gameType == NORMAL || gameType == PRINCESS) return "EVT_REPORTSCORE_GLOBAL";
  if (gameType == WEEKY_SKILL) return "EVT_REPORTSCORE_WK_SKILL";
  if (gameType == WEEKY_NORMAL) return "EVT_REPORTSCORE_WK_NORMAL";
  if (gameType == LENGGONG) return "EVT_REPORTSCORE_LENGGONG";
  warnLog("getRankNotifyKey not found!", gameType);
  return std::nullopt;
}

std::optional<std::string> getRankHelpKey(const std::string& gameType) {
  if (gameType == NORMAL || gameType == PRINCESS) return "rank";
  if (gameType == WEEKY_SKILL) return "wkrankSkill";
  if (gameType == WEEKY_NORMAL) return "wkrankNormal";
  if (gameType == LENGGONG) return "lgrank";
  warnLog("getRankHelpKey not found!", gameType);
  return std::nullopt;
}

std::optional<std::string> getRankNameForGameType(const std::string& gameType) {
  if (gameType == NORMAL) return "总榜";
  if (gameType == WEEKY_SKILL) return "技巧榜";
  if (gameType == WEEKY_NORMAL) return "周赛榜";
  if (gameType == LENGGONG) return "冷宫榜";
  if (gameType == PRINCESS) return "神魔榜";
  return std::nullopt;
}

LeaderboardList allLeaderboardData(bool copy) { return listOf(0, copy, "rankNm", "EVT_REPORTSCORE_GLOBAL"); }
LeaderboardList allLenggongLeaderboardData(bool copy) { return listOf(1, copy, "rankLg", "EVT_REPORTSCORE_LENGGONG"); }
LeaderboardList allWeekNormalLeaderboardData(bool copy) {
  return listOf(2, copy, "rankWkNormal", "EVT_REPORTSCORE_WK_NORMAL");
}
LeaderboardList allWeekSkillLeaderboardData(bool copy) {
  return listOf(3, copy, "rankWkSkill", "EVT_REPORTSCORE_WK_SKILL");
}
LeaderboardList allPrincessLeaderboardData(bool copy) {
  nlohmann::json& shared = *sharedList(4);
  const char* key = isIOS() ? "ios" : "android";
  std::stable_sort(shared.begin(), shared.end(),
                   [key](const nlohmann::json& a, const nlohmann::json& b) { return a[key] < b[key]; });
  return listOf(4, copy, "rankPr", "EVT_REPORTSCORE_GLOBAL");
}

std::optional<std::string> leaderboardIdForGamemode(int mode) { return idInList(0, mode); }
std::optional<std::string> lenggongLeaderboardIdForGamemode(int mode) { return idInList(1, mode); }
std::optional<std::string> weekNormalLeaderboardIdForGamemode(int mode) { return idInList(2, mode); }
std::optional<std::string> weekSkillLeaderboardIdForGamemode(int mode) { return idInList(3, mode); }
std::optional<std::string> princessLeaderboardIdForGamemode(int mode) { return idInList(4, mode); }

GuankaConf guankaConfByRankId(const std::string& rankId) {
  for (const auto& [id, row] : conf().getAllGuankaConfs()) {
    if (row->rankIdNm() == rankId || row->rankIdLg() == rankId || row->rankIdWkNormal() == rankId ||
        row->rankIdWkSkill() == rankId) {
      return row;
    }
  }
  return nullptr;
}

nlohmann::json getRankSelectConfig() {
  return {{"title", "排行榜"},
          {"items",
           {{{"id", "rankNormalWk"}, {"image", "rank/zhoubang"}, {"name", "周赛榜"}, {"gameType", WEEKY_NORMAL}},
            {{"id", "rankSkillWk"}, {"image", "rank/jiqiaobang"}, {"name", "技巧榜"}, {"gameType", WEEKY_SKILL}},
            {{"id", "rankNm"}, {"image", "rank/zongbang"}, {"name", "总榜"}, {"gameType", NORMAL}},
            {{"id", "rankPr"}, {"image", "rank/biantaibang"}, {"name", "神魔榜"}, {"gameType", PRINCESS}},
            {{"id", "rankLg"}, {"image", "rank/lenggongbang"}, {"name", "冷宫榜"}, {"gameType", LENGGONG}}}}};
}

const std::vector<int>& daojuItemIds() {
  static const std::vector<int> ids = {101001002, 101001001, 101001003};
  return ids;
}

// --- sound files ------------------------------------------------------------------

std::string backgroundMusic(const std::string& path) { return fmt::format("{}.{}", path, effectExt()); }

std::string effectFilename(const std::string& prefix, const std::string& suffix) {
  return fmt::format("music/{}{}.{}", prefix, suffix, effectExt());
}

std::string effect(const GuankaiosConf& row, const std::string& suffix) {
  return fmt::format("music/{}{}.{}", row.ename(), suffix, effectExt());
}

std::optional<std::string> weekyEffect(const GuankaiosConf& row, const std::string& suffix,
                                       const std::string& gameType) {
  if (gameType != WEEKY_NORMAL && gameType != WEEKY_SKILL) return std::nullopt;
  std::string file = fmt::format("music/weeky_{}{}.{}", row.ename(), suffix, effectExt());
  if (!fileExists(file)) return std::nullopt;
  return file;
}

std::optional<std::string> effect2(const GuankaiosConf& row, const mTile& tile) {
  const char* princess = nullptr;
  if (row.id() == 101004012) princess = "davuduzi";
  if (row.id() == 101004013) princess = "anlingrong";
  if (!princess) return std::nullopt;
  const int key = tile.key();
  if (key >= 2 && key <= 10) return effectFilename(princess, std::to_string(tile.score()));
  if (key >= 11 && key <= 19) {
    return effectFilename("huangzi",
                          std::to_string(static_cast<long long>(std::llround(std::pow(2.0, tile.imgname())))));
  }
  return std::nullopt;
}

std::string unlockeffect() { return fmt::format("music/unlock.{}", effectExt()); }

// --- goddess bits ------------------------------------------------------------------

namespace {
constexpr int kGodnessBitModes[] = {0, 1, 2, 3, 4, 7, 10, 11, 12, 13};
}

long long getGodnessBits() {
  long long bits = 1;
  for (int i = 0; i < 10; ++i) {
    if (CurUser && CurUser->isGodnessUnlocked(kGuankaBase + kGodnessBitModes[i])) bits |= (1LL << (i + 1));
  }
  return bits;
}

void saveGodnessBits(long long bits) {
  for (int i = 0; i < 10; ++i) {
    if (bits & (1LL << (i + 1))) {
      Request::unlockGamemode(kGodnessBitModes[i]);
      Request::unlockGodness(kGodnessBitModes[i], true);
    }
  }
}

// --- older lock flags ------------------------------------------------------------------

bool isGamemodeLocked(int mode) { return GlobalSwitch::getBool(fmt::format("gamemode_{}_locked", mode), true); }
bool isLGGamemodeLocked(int mode) { return GlobalSwitch::getBool(fmt::format("lg_gamemode_{}_locked", mode), true); }
bool isGodModeLocked(int mode) { return GlobalSwitch::getBool(fmt::format("godness_{}_locked", mode), true); }
bool isEndingLocked(const std::string& key) {
  return GlobalSwitch::getBool(fmt::format("gamemode_ending_{}_locked", key), true);
}

void lockGamemode(int mode) {
  GlobalSwitch::set(fmt::format("gamemode_{}_locked", mode), true);
  GlobalSwitch::set(fmt::format("lg_gamemode_{}_locked", mode), true);
}

void lockGodMode(int mode) { GlobalSwitch::set(fmt::format("godness_{}_locked", mode), true); }
void lockEnding(const std::string& key) { GlobalSwitch::set(fmt::format("gamemode_ending_{}_locked", key), true); }

void unlockGodMode(int mode) {
  GuankaConf row = guankaConf(mode);
  analyticsLink().unlockGodness(row ? row->ename() : std::string());
  GlobalSwitch::set(fmt::format("godness_{}_locked", mode), false);
}

// --- debug ------------------------------------------------------------------------------------

void printDB() {
  if (!qv::log::enabled(qv::log::kDebug)) return;
  qv::log::debug("Puser --");
  for (const auto& row : PUser::execute_sql("select * from PUser")) qv::log::debug("", row);
  qv::log::debug("PKVStore --");
  for (const auto& row : PKVStore::execute_sql("select * from PKVStore")) qv::log::debug("", row);
  qv::log::debug("PItem --");
  for (const auto& row : PItem::execute_sql("select * from PItem")) qv::log::debug("", row);
  qv::log::debug("PGuanka --");
  for (const auto& row : PGuanka::execute_sql("select * from PGuanka")) qv::log::debug("", row);
}

}  // namespace jxUtils
