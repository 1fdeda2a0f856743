/*
 * Turns a board record into what the leaderboard detail draws. boardIdentity finds the board id,
 * stateOf decides whether there are rows to show or only a message, and rows reads the items one
 * by one. Malformed fields are checked before they are read, so a bad item becomes a blank row.
 */
#include "app/model/screens/mRankDetail.h"

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/model/screens/mRankSummary.h"
#include "app/model/screens/mRankText.h"

namespace mRankDetail {

std::optional<BoardIdentity> boardIdentity(const std::string& gameType, int gamemode) {
  for (const auto& [id, row] : ConfigManager::getInstance().getAllRankdataConfs()) {
    if (row->gamemode() != gamemode) continue;
    std::optional<mRankSummary::BoardFields> fields = mRankSummary::boardFields(*row, gameType);
    // The first row with the mode decides. A game type that boardFields does not know still gives
    // the board's name, with an empty rankId.
    return BoardIdentity{row->cnName(), fields ? fields->rankId : std::string()};
  }
  return std::nullopt;
}

State stateOf(const nlohmann::json& record) {
  switch (mRankSummary::cellKind(record)) {
    case mRankSummary::CellKind::Loading: return State::Waiting;
    case mRankSummary::CellKind::Error: return State::Failed;
    case mRankSummary::CellKind::Ready: break;
  }
  // Only an object can be Ready, so find is valid here; items that are missing, not an array or an
  // empty array all give Empty.
  const auto it = record.find("items");
  return it != record.end() && it->is_array() && !it->empty() ? State::Shown : State::Empty;
}

RowTitle rowTitle(long long rank) {
  switch (rank) {
    case 1: return {"女皇", 40, kRed, true};
    case 2: return {"皇后", 40, kBrown, true};
    case 3: return {"贵妃", 40, kBrown, true};
    default: break;
  }
  return {rank > 0 ? std::to_string(rank) : "-", 30, kBrown, false};
}

bool isOwnRow(const nlohmann::json& userId, const std::string& myUserId) {
  // The kind is tested before get_ref, which throws on a value that is not a string; a numeric id
  // therefore never matches.
  return !myUserId.empty() && userId.is_string() && userId.get_ref<const std::string&>() == myUserId;
}

Row readRow(const nlohmann::json& item, const std::string& myUserId) {
  Row row;
  // value() below would throw on an item that is not an object, so such an item keeps the
  // defaults: no rank, empty texts, not the player's own. It still takes its place in the list.
  if (!item.is_object()) return row;
  row.rank = mRankText::rank(item, "rank");
  // A nickname of nine characters stays whole; one of ten shows its first nine and "...".
  row.nickname = mRankText::cut(item.value("nickname", nlohmann::json()), kNicknameChars);
  if (std::optional<long long> score = mRankText::whole(item, "score")) row.score = std::to_string(*score);
  row.own = isOwnRow(item.value("userId", nlohmann::json()), myUserId);
  return row;
}

std::vector<Row> rows(const nlohmann::json& record, const std::string& myUserId) {
  std::vector<Row> out;
  if (!record.is_object()) return out;
  const auto it = record.find("items");
  if (it == record.end() || !it->is_array()) return out;
  for (const nlohmann::json& item : *it) out.push_back(readRow(item, myUserId));
  return out;
}

std::string myScoreText(const nlohmann::json& record) {
  return std::to_string(mRankText::whole(record, "myOriginScore").value_or(0));
}

std::string myRankText(const nlohmann::json& record) { return std::to_string(mRankText::rank(record, "myRank")); }

}  // namespace mRankDetail
