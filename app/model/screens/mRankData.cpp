/*
 * Serves leaderboard records out of TimedCache and fetches a board when its id has no entry. On a
 * miss getData stores a placeholder, starts the request and returns the placeholder with the event
 * name to listen for. The request's callbacks later replace the placeholder with a page record or
 * an error record and dispatch that event. The cache entry under the board id is the only state a
 * board has, so clearing it is what makes the next read fetch again.
 */
#include "app/model/screens/mRankData.h"

#include <optional>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfigManager.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/LeaderboardPage.h"
#include "app/model/services/serviceValues.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/Request.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/qvLog.h"

namespace {

// The scope sent with a page request: the bridge asks for ranks 1 to 20 of
// the board whatever it is; 0 is what the own-rank request sends as well.
constexpr int kScope = 0;

std::string eventName(const std::string& rankId) { return "event_" + rankId; }

nlohmann::json errorRecord(const std::string& rankId, const std::string& errmsg) {
  return {{"isRefreshing", false}, {"hasError", true}, {"errmsg", errmsg}, {"rankId", rankId}};
}

}  // namespace

mRankData& mRankData::getInstance() {
  static mRankData* instance = new mRankData();
  return *instance;
}

mRankData::mRankData() { events_ = static_cast<components::Event*>(addComponent(components::Event::kName)); }

std::pair<nlohmann::json, std::string> mRankData::getData(const std::string& rankId) {
  // A placeholder or an error record counts as a hit too, so a pending or failed board is not
  // asked for again until its entry expires or is cleared.
  if (const nlohmann::json* cached = TimedCache::getInstance().getAs<nlohmann::json>(rankId)) {
    return {*cached, eventName(rankId)};
  }
  // The placeholder must be stored before the request starts: an answer delivered inside request
  // would otherwise be overwritten by it, and the board would read as refreshing until the entry
  // expired.
  TimedCache::getInstance().set(rankId, nlohmann::json{{"isRefreshing", true}}, kLife);
  request(rankId);
  // This is the placeholder even when the answer has already arrived inside request; a caller that
  // wants the finished record then has to read again, as mRankSummary::readBoard does.
  return {nlohmann::json{{"isRefreshing", true}}, eventName(rankId)};
}

void mRankData::request(const std::string& rankId) {
  quenlo::globalLeaderboard(
      rankId, kScope,
      [rankId](const nlohmann::json& answer) {
        std::optional<LeaderboardPage> page = LeaderboardPage::read(answer);
        if (!page) {
          qv::log::error("mRankData - unreadable board answer, kept as an error", rankId, answer);
          getInstance().finish(rankId, errorRecord(rankId, "获取失败"));
          return;
        }
        // The items are moved out of the page here, so the lines below may read only its other
        // fields.
        nlohmann::json record{{"isRefreshing", false},
                              {"hasError", false},
                              {"myScore", page->myScore},
                              {"myRank", page->myRank},
                              {"myOriginScore", page->myOriginScore},
                              {"items", std::move(page->items)},
                              {"rankId", rankId}};
        // Stored before the event goes out, so that a listener calling getData gets this record
        // and not the placeholder.
        TimedCache::getInstance().set(rankId, record, kLife);
        _syncBestScore(rankId, page->myOriginScore);
        getInstance().events_->dispatchEvent(eventName(rankId), record);
      },
      [rankId](const nlohmann::json& error) {
        // value() throws on anything but an object, hence the check first; an error of another
        // kind ends up with the general message.
        nlohmann::json code = error.is_object() ? error.value("code", nlohmann::json()) : nlohmann::json();
        std::optional<long long> c = services::wholeNumber(code);
        std::string msg = "获取失败";
        // Only code 1 lets the service's own text through to the record.
        if (c && *c == 1 && error.contains("msg") && error["msg"].is_string()) msg = error["msg"].get<std::string>();
        getInstance().finish(rankId, errorRecord(rankId, msg));
      });
}

void mRankData::finish(const std::string& rankId, const nlohmann::json& record) {
  TimedCache::getInstance().set(rankId, record, kLife);
  events_->dispatchEvent(eventName(rankId), record);
}

// One board id may stand in several rows, so the loop goes on after a match and sends the score
// for each matching row whose mode has a level.
void mRankData::_syncBestScore(const std::string& rankId, long long score) {
  if (analyticsLink().isDeviceModified()) return;
  if (!Request::getHandler()) return;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllRankdataConfs()) {
    if (row->rankIdNm() != rankId && row->rankIdLg() != rankId && row->rankIdPr() != rankId &&
        row->rankIdWkNormal() != rankId && row->rankIdWkSkill() != rankId) {
      continue;
    }
    if (jxUtils::GuankaConf level = jxUtils::guankaConf(row->gamemode())) {
      Request::syncScore(level->id(), rankId, score);
    }
  }
}

// A request already under way is not cancelled; its answer still stores a record afterwards.
void mRankData::clear(const std::string& rankId) { TimedCache::getInstance().remove(rankId); }

void mRankData::clearAll() {
  for (const auto& [id, row] : ConfigManager::getInstance().getAllRankdataConfs()) {
    // A row leaves the field of a board it lacks empty, and those are skipped. Boards that are not
    // in the table keep their entries until they expire.
    for (const std::string& board :
         {row->rankIdNm(), row->rankIdPr(), row->rankIdLg(), row->rankIdWkNormal(), row->rankIdWkSkill()}) {
      if (!board.empty()) clear(board);
    }
  }
}
