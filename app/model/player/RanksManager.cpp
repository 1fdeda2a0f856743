/*
 * Serves leaderboard records out of the shared TimedCache, with list_ as the plain fallback. A
 * refresh marks the cached record as waiting, asks the SDK, then writes the answer back into the
 * same cache slot and raises an event; a good answer also goes to the level record. init() must
 * run before the rest, since it fills list_ and events_. The getInstance functions at the end do
 * this once for each game type.
 */
#include "app/model/player/RanksManager.h"

#include "app/model/player/RanksManagerLg.h"
#include "app/model/player/RanksManagerNm.h"
#include "app/model/player/RanksManagerPr.h"
#include "app/model/player/RanksManagerWkNormal.h"
#include "app/model/player/RanksManagerWkSkill.h"

#include "app/components/behavior/Event.h"
#include "app/config.h"
#include "app/configs/ConfRows.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/LeaderboardPage.h"
#include "app/model/services/serviceValues.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/Request.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/qvLog.h"

void RanksManager::init() {
  jxUtils::LeaderboardList data = source_(true);
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  events_ = static_cast<components::Event*>(addComponent(components::Event::kName));
  // Comes last because _reset walks list_, which is filled above.
  _reset();
}

// The string "7" and the number 7 both give "_quenlo_rank_7". The key holds nothing but the board
// id, so managers that list the same board share one record.
std::string RanksManager::cacheKey(const nlohmann::json& entry) {
  nlohmann::json id = entry.is_object() ? entry.value("id", nlohmann::json()) : nlohmann::json();
  return "_quenlo_rank_" + (id.is_string() ? id.get<std::string>() : id.dump());
}

// Puts the bare list entries back, which drops fetched scores and the isOnRefresh mark along with
// them.
void RanksManager::_reset() {
  for (const nlohmann::json& entry : list_) TimedCache::getInstance().set(cacheKey(entry), entry, TimedCache::kForever);
  dirty_ = false;
}

void RanksManager::clear() {
  if (events_) events_->removeAllEventListeners();
  _reset();
}

void RanksManager::store(int i, const nlohmann::json& record, int life) {
  TimedCache::getInstance().set(cacheKey(list_[static_cast<std::size_t>(i)]), record, life);
}

nlohmann::json RanksManager::dataAtIdx(int i) {
  if (i < 0 || i >= count()) return nullptr;
  const std::string key = cacheKey(list_[static_cast<std::size_t>(i)]);
  const nlohmann::json* cached = TimedCache::getInstance().getAs<nlohmann::json>(key);
  // An expired record or a set dirty mark resets the whole list, not just this entry, so fetched
  // records of the other boards return to their list entries too. The caller gets a copy; changes
  // to it need store() to last.
  if (!cached || dirty_) {
    _reset();
    cached = TimedCache::getInstance().getAs<nlohmann::json>(key);
  }
  return cached ? *cached : nlohmann::json();
}

std::optional<nlohmann::json> RanksManager::dataForGamemode(int gamemode) {
  for (int i = 0; i < count(); ++i) {
    // The first entry with this game mode wins, while refreshDataForGamemode refreshes each match.
    if (services::wholeNumber(list_[static_cast<std::size_t>(i)].value("gamemode", nlohmann::json())) == gamemode) {
      return dataAtIdx(i);
    }
  }
  return std::nullopt;
}

void RanksManager::refreshDataAtIdx(int i) {
  nlohmann::json record = dataAtIdx(i);
  // The isOnRefresh mark keeps a second request for the same board from starting while the first
  // is still waiting.
  if (!record.is_object() || record.value("isOnRefresh", false)) return;
  record["isOnRefresh"] = true;
  record["isAvailable"] = false;
  record["hasError"] = false;
  record["idx"] = i;
  // Stored without end, so the waiting mark cannot expire before the answer comes.
  store(i, record, TimedCache::kForever);
  const std::string id = record.value("id", "");
  nlohmann::json scope = config_.value("isGlobal", nlohmann::json(0));
  // A scope that wholeNumber cannot read falls back to its boolean: true gives 1, anything else 0.
  const int isGlobal = static_cast<int>(services::wholeNumber(scope).value_or(scope.is_boolean() && scope.get<bool>()));
  // The event name is a parameter because an unreadable page arrives through the success callback
  // and is reported as "onDone" with hasError set, while an SDK error is reported as "onError".
  // Listeners to "onDone" therefore have to look at hasError.
  auto fail = [this, i](const nlohmann::json& error, const char* event) {
    nlohmann::json rec = dataAtIdx(i);
    rec["isOnRefresh"] = false;
    rec["hasError"] = true;
    rec["errmsg"] = "获取失败";
    if (!error.is_null()) qv::log::debug("RanksManager::refreshDataAtIdx - failed", error);
    store(i, rec, TimedCache::kForever);
    events_->dispatchEvent(event, rec);
  };
  quenlo::globalLeaderboard(
      id, isGlobal,
      [this, i, fail](const nlohmann::json& answer) {
        std::optional<LeaderboardPage> page = LeaderboardPage::read(answer);
        if (!page) {
          qv::log::error("RanksManager::refreshDataAtIdx::onLoad|returned data is nil");
          fail(nullptr, "onDone");
          return;
        }
        // Read afresh instead of captured, since a reset may have replaced the record while the
        // request was running.
        nlohmann::json rec = dataAtIdx(i);
        rec["isOnRefresh"] = false;
        rec["isAvailable"] = true;
        rec["hasError"] = false;
        rec["myScore"] = page->myScore;
        rec["myRank"] = page->myRank;
        rec["myOriginScore"] = page->myOriginScore;
        rec["items"] = std::move(page->items);
        // Stored before the event, so a listener that calls dataAtIdx sees the new scores. Once
        // the interval has passed, the next read falls back to the bare list entry.
        store(i, rec, config::RANKS_REFRESH_INTERVAL);
        _syncWithSqliteRecord(rec);
        events_->dispatchEvent("onDone", rec);
      },
      [fail](const nlohmann::json& error) { fail(error, "onError"); });
}

void RanksManager::refreshDataForGamemode(int gamemode) {
  for (int i = 0; i < count(); ++i) {
    if (services::wholeNumber(list_[static_cast<std::size_t>(i)].value("gamemode", nlohmann::json())) == gamemode) {
      refreshDataAtIdx(i);
    }
  }
}

// Passes on myOriginScore, not myScore. Nothing is written on a device marked as modified, without
// a request handler, or for a board that belongs to no level.
void RanksManager::_syncWithSqliteRecord(const nlohmann::json& record) {
  if (analyticsLink().isDeviceModified() || !Request::getHandler()) return;
  const std::string id = record.value("id", "");
  jxUtils::GuankaConf level = jxUtils::guankaConfByRankId(id);
  if (!level) return;
  Request::syncScore(level->id(), id, record.value("myOriginScore", 0LL));
}

namespace {

// The manager is never deleted, so the this pointer held by the SDK callbacks stays valid until
// the process ends.
RanksManager& started(RanksManager::ListSource source) {
  auto* made = new RanksManager(source);
  made->init();
  return *made;
}

}  // namespace

RanksManager& RanksManagerNm::getInstance() {
  static RanksManager& instance = started(&jxUtils::allLeaderboardData);
  return instance;
}
RanksManager& RanksManagerLg::getInstance() {
  static RanksManager& instance = started(&jxUtils::allLenggongLeaderboardData);
  return instance;
}
RanksManager& RanksManagerPr::getInstance() {
  static RanksManager& instance = started(&jxUtils::allPrincessLeaderboardData);
  return instance;
}
RanksManager& RanksManagerWkNormal::getInstance() {
  static RanksManager& instance = started(&jxUtils::allWeekNormalLeaderboardData);
  return instance;
}
RanksManager& RanksManagerWkSkill::getInstance() {
  static RanksManager& instance = started(&jxUtils::allWeekSkillLeaderboardData);
  return instance;
}
