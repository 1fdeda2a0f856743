/*
 * Gives the player's rank on a board and the score of another player from the range around them.
 * Both lookups try a timed cache first. On a miss they start a request and return -1 with the name
 * of the event that will carry the value; the answer's callback fills the cache and then
 * dispatches that event. The clear methods drop a cached value so that the next lookup asks again.
 */
#include "app/model/player/InfoManager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/components/behavior/Event.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/services/serviceValues.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/qvLog.h"

namespace {

// An empty id counts as no board, so neither a cache key nor a request is made from it.
std::optional<std::string> boardOf(const GuankaiosConf& row, const std::string& gameType) {
  std::optional<std::string> id = jxUtils::leaderboardId(row, gameType);
  if (!id || id->empty()) {
    qv::log::error("InfoManager - no board for the level and game type", gameType);
    return std::nullopt;
  }
  return id;
}

// The prefixes keep the two values of one board apart in the shared cache.
std::string rankKey(const std::string& board) { return "myrank_" + board; }
std::string prevKey(const std::string& board) { return "prev_score_" + board; }

}  // namespace

InfoManager& InfoManager::getInstance() {
  // Never deleted, so a late callback can still reach it.
  static InfoManager* instance = new InfoManager();
  return *instance;
}

void InfoManager::init() { events_ = static_cast<components::Event*>(addComponent(components::Event::kName)); }

void InfoManager::dispatch(const char* name, long long value) {
  // Creates the event component on first use if init has not run yet.
  if (!events_) init();
  events_->dispatchEvent(name, value);
}

// A first value of -1 means not known yet. A cached rank is returned directly and no event
// follows.
std::pair<long long, std::string> InfoManager::myRank(const GuankaiosConf& row, const std::string& gameType) {
  std::optional<std::string> board = boardOf(row, gameType);
  if (!board) return {-1, kRankUpdated};
  if (const long long* cached = TimedCache::getInstance().getAs<long long>(rankKey(*board))) {
    return {*cached, kRankUpdated};
  }
  // The callbacks capture their own copy of the id, as they may run after this function has
  // returned.
  const std::string id = *board;
  quenlo::getMyLeaderboardRank(
      id, 0,
      [id](const nlohmann::json& mine) {
        std::optional<long long> rank =
            mine.is_object() ? services::wholeNumber(mine.value("rank", nlohmann::json())) : std::nullopt;
        // Nothing is cached or dispatched here, so a later call can ask again.
        if (!rank) {
          qv::log::error("InfoManager::myRank - unreadable rank answer, ignored", id, mine);
          return;
        }
        // Cached before the dispatch, so a listener that calls myRank again finds the value
        // instead of starting another request.
        TimedCache::getInstance().set(rankKey(id), *rank, kLife);
        getInstance().dispatch(kRankUpdated, *rank);
      },
      [id](const nlohmann::json& error) { qv::log::debug("InfoManager::myRank - failed", id, error); });
  return {-1, kRankUpdated};
}

std::pair<long long, std::string> InfoManager::prevScoreForLeaderboard(const GuankaiosConf& row,
                                                                       const std::string& gameType) {
  std::optional<std::string> board = boardOf(row, gameType);
  if (!board) return {-1, kPrevScoreFetched};
  if (const long long* cached = TimedCache::getInstance().getAs<long long>(prevKey(*board))) {
    return {*cached, kPrevScoreFetched};
  }
  const std::string id = *board;
  quenlo::getUserRangeRank(
      1, 0, id,
      [id](const nlohmann::json& rows) {
        struct Entry {
          long long rank;
          long long score;
          std::string userId;
        };
        std::vector<Entry> entries;
        // An answer that is not an array is read as an empty list, which ends without an event.
        for (const nlohmann::json& r : rows.is_array() ? rows : nlohmann::json::array()) {
          std::optional<long long> rank =
              r.is_object() ? services::wholeNumber(r.value("rank", nlohmann::json())) : std::nullopt;
          std::optional<long long> score =
              r.is_object() ? services::wholeNumber(r.value("score", nlohmann::json())) : std::nullopt;
          nlohmann::json user = r.is_object() ? r.value("userID", nlohmann::json()) : nlohmann::json();
          if (!rank || !score || !(user.is_string() || user.is_number())) {
            qv::log::error("InfoManager::prevScoreForLeaderboard - unreadable range entry, skipped", id, r);
            continue;
          }
          // A numeric user id is turned into its digits, 42 into "42", so that it can be compared
          // with the text id of the current user.
          entries.push_back({*rank, *score, user.is_string() ? user.get<std::string>() : user.dump()});
        }
        // Puts the best rank, the smallest number, first; entries of equal rank keep the order of
        // the answer.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
        const std::string me = CurUser ? CurUser->getUserId() : std::string();
        for (const Entry& e : entries) {
          // Takes the first entry that is not the player's own. With the player at rank 8 and
          // another at 7, the order is 7, 8 and the score of rank 7 is sent. If the player is the
          // only entry, nothing is cached or dispatched.
          if (e.userId == me) continue;
          TimedCache::getInstance().set(prevKey(id), e.score, kLife);
          getInstance().dispatch(kPrevScoreFetched, e.score);
          return;
        }
      },
      [id](const nlohmann::json& error) {
        qv::log::debug("InfoManager::prevScoreForLeaderboard - failed", id, error);
      });
  return {-1, kPrevScoreFetched};
}

void InfoManager::clearMyRank(const GuankaiosConf& row, const std::string& gameType) {
  if (std::optional<std::string> board = boardOf(row, gameType)) TimedCache::getInstance().remove(rankKey(*board));
}

void InfoManager::clearPrevScore(const GuankaiosConf& row, const std::string& gameType) {
  if (std::optional<std::string> board = boardOf(row, gameType)) TimedCache::getInstance().remove(prevKey(*board));
}
