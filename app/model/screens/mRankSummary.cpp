/*
 * Prepares the cells of the leaderboard summary. entriesForGameType picks and orders the boards,
 * readBoard gets each board's record from mRankData, and cellKind tells whether errorText or
 * readyTexts supplies the cell's words. UnlockOnce keeps the one piece of state, the board ids
 * already handled during a visit.
 */
#include "app/model/screens/mRankSummary.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mRankData.h"
#include "app/model/screens/mRankText.h"
#include "app/net/Request.h"

namespace mRankSummary {

std::optional<BoardFields> boardFields(const RankdataConf& row, const std::string& gameType) {
  if (gameType == kvq::GAMETYPE_NORMAL) return BoardFields{row.rankIdNm(), row.iconNm()};
  if (gameType == kvq::GAMETYPE_LENGGONG) return BoardFields{row.rankIdLg(), row.iconLg()};
  if (gameType == kvq::GAMETYPE_PRINCESS) return BoardFields{row.rankIdPr(), row.iconPr()};
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) return BoardFields{row.rankIdWkSkill(), row.iconWkSkill()};
  if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) return BoardFields{row.rankIdWkNormal(), row.iconWkNormal()};
  return std::nullopt;
}

std::vector<RankSummaryEntry> entriesForGameType(const std::string& gameType) {
  std::vector<RankSummaryEntry> out;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllRankdataConfs()) {
    std::optional<BoardFields> fields = boardFields(*row, gameType);
    if (!fields || fields->rankId.empty()) continue;
    out.push_back({row->cnName(), fields->rankId, fields->icon, row->gamemode(), gameType, row->order()});
  }
  // The stable sort keeps rows with equal order values in the sequence the table gave them.
  std::stable_sort(out.begin(), out.end(),
                   [](const RankSummaryEntry& a, const RankSummaryEntry& b) { return a.order < b.order; });
  return out;
}

std::pair<nlohmann::json, std::string> readBoard(const std::string& rankId) {
  auto board = mRankData::getInstance().getData(rankId);
  // A second read finds the cached entry: it never starts a second fetch.
  if (cellKind(board.first) == CellKind::Loading) board.first = mRankData::getInstance().getData(rankId).first;
  return board;
}

CellKind cellKind(const nlohmann::json& record) {
  // A record without isRefreshing also counts as loading, and this test comes before hasError, so
  // a record carrying both flags as true shows as loading.
  if (!record.is_object() || record.value("isRefreshing", true)) return CellKind::Loading;
  if (record.value("hasError", false)) return CellKind::Error;
  return CellKind::Ready;
}

std::string errorText(const nlohmann::json& record) {
  // A missing errmsg, or one that is not a string, becomes an empty text and so falls back to the
  // general message.
  std::string text = record.is_object() ? mRankText::plain(record.value("errmsg", nlohmann::json())) : "";
  return text.empty() ? "获取失败" : text;
}

ReadyTexts readyTexts(const nlohmann::json& record, bool loggedIn) {
  // The login check comes first, so a rank left in a cached record is not shown to a logged-out
  // player.
  if (!loggedIn) return {"未登录", "", false};
  const long long rank = mRankText::rank(record, "myRank");
  if (rank == 0) return {"未上榜", "", false};
  const long long score = mRankText::whole(record, "myOriginScore").value_or(0);
  // Rank 3 with score 1200 gives "第3名" and "1200分".
  return {fmt::format("第{}名", rank), fmt::format("{}分", score), true};
}

bool showsNoReward(int gamemode) { return gamemode == kvq::GAMEMODE_HUANGZI; }

// The rank itself is not checked here: the caller must ask only for entries whose ReadyTexts are
// ranked.
bool UnlockOnce::unlockFor(const RankSummaryEntry& entry) {
  // The board id is recorded before the other checks, so a call that stops at them uses up the
  // board's turn as well; only reset gives it another.
  if (!done_.insert(entry.rankId).second) return false;
  if (CurUser && CurUser->isGuankaUnlocked(jxUtils::guankaItemIdByGamemode(entry.gamemode))) return false;
  if (!Request::getHandler()) return false;
  Request::unlockGamemode(entry.gamemode, true);
  return true;
}

}  // namespace mRankSummary
