/*
 * Keeps a player's best scores, weekly saved games, daily check-in and key-value pairs by changing
 * player and level rows in the database. An operation hands run() a body that edits rows through
 * the base class's row steps and returns the changed values for the answer. Effects outside the
 * database, such as a leaderboard upload, an event or a tip, wait in Change::onCommit, so a
 * rollback leaves no trace of them. The validity checks look at CurUser first and open a
 * transaction only when a weekly game has to be cleared. The KTPlay calls go straight to
 * ktplayMigration.
 */
#include "app/model/services/LocalRequestHandlerV1.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/db/PGuanka.h"
#include "app/db/PUser.h"
#include "app/libs/ktplay/ktplayMigration.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/playerNotices.h"
#include "app/utilities/qvLog.h"
#include "engine/Director.h"
#include "engine/JsonReader.h"

namespace {

constexpr long long kItemGold = 101003001;
// Marks a level without an Lg result. Fewer moves are better there, so this value serves as the
// starting point for std::min, and a best equal to it is not sent to a leaderboard.
constexpr long long kNoLgResult = PGuanka::kNoColdPalaceResult;

// Missing or empty text, and JSON that is not an object, give an empty object, so callers can add
// and erase keys without checking first.
nlohmann::json decodeObject(const std::optional<std::string>& text) {
  if (!text || text->empty()) return nlohmann::json::object();
  nlohmann::json decoded = engine::json::parse(*text);
  return decoded.is_object() ? decoded : nlohmann::json::object();
}

}  // namespace

// --- score reports -------------------------------------------------------------------------

void LocalRequestHandlerV1::reportScore(ScoreKind kind, int gamemode, long long score, const Done& done) {
  // kNames and kEvents are indexed by the numeric value of ScoreKind, so their entries must stay
  // in the order of that enum.
  static constexpr const char* kNames[] = {"reportScoreNM - ", "reportScoreWkNormal - ", "reportScoreWkSkill - ",
                                           "reportScoreLG - "};
  static constexpr const char* kEvents[] = {"EVT_REPORTSCORE_GLOBAL", "EVT_REPORTSCORE_WK_NORMAL",
                                            "EVT_REPORTSCORE_WK_SKILL", "EVT_REPORTSCORE_LENGGONG"};
  const int k = static_cast<int>(kind);
  qv::log::warn(kNames[k], gamemode, score);
  run(kNames[k], done, [=](Change& change) {
    checkCount(score, 0);
    const PUser user = currentUser();
    // best and rankId are filled in by the callback while guankaByGamemode runs, so they hold real
    // values only after that call returns.
    long long best = 0;
    std::string rankId;
    nlohmann::json row = guankaByGamemode(gamemode, [&](PGuanka& g, const GuankaiosConf& conf) {
      switch (kind) {
        case ScoreKind::Nm:
          // What goes on to the leaderboard is the merged best, not the score just played: with
          // 800 stored, a report of 500 keeps 800 and sends 800.
          g.hisBestScoreNm = best = std::max<std::int64_t>(g.hisBestScoreNm.value_or(0), score);
          rankId = conf.rankIdNm();
          break;
        case ScoreKind::WkNormal:
          g.wkyBestScoreNm = best = std::max<std::int64_t>(g.wkyBestScoreNm.value_or(0), score);
          rankId = conf.rankIdWkNormal();
          break;
        case ScoreKind::WkSkill:
          g.wkyBestScoreSk = best = std::max<std::int64_t>(g.wkyBestScoreSk.value_or(0), score);
          rankId = conf.rankIdWkSkill();
          break;
        case ScoreKind::Lg:
          // A game of no moves is no result, so it never replaces one.
          best = g.hisBestScoreLg.value_or(kNoLgResult);
          // The smaller count wins: with 40 stored, 35 replaces it and 45 does not. On a level
          // with no result, best stays at kNoLgResult when score is 0.
          if (score > 0) g.hisBestScoreLg = best = std::min<std::int64_t>(best, score);
          rankId = conf.rankIdLg();
          break;
      }
    });
    const std::string event = kEvents[k];
    // Uploading needs a publisher login, a device not flagged as modified and a real result. A
    // best of 0 is none, and for Lg neither is the kNoLgResult marker. Otherwise the event is
    // still dispatched, just without an upload.
    const bool send = publisherLink().isLoggedIn() && best > 0 && !analyticsLink().isDeviceModified() &&
                      (kind != ScoreKind::Lg || best < kNoLgResult);
    if (send) {
      // The captures are copies because this action runs after the body has returned and its
      // locals are gone.
      change.onCommit.push_back([rankId, best, event, gamemode] {
        publisherLink().reportScore(
            rankId, best,
            [rankId, best, event, gamemode] {
              qv::log::infof("reported score [%d] for [%s]", best, rankId);
              // After a successful upload the event is dispatched from the scheduler, once, 0.1
              // seconds later, and not inside the publisher's callback.
              engine::Director::getInstance()->getScheduler().scheduleOnce(
                  [event, gamemode](float) { uifunc::dispatchEvent(event, gamemode); }, nullptr, 0.1f);
            },
            [](const nlohmann::json&) {});
      });
    } else {
      // Announced at once, before the answer reaches CurUser.
      change.onCommit.push_back([event, gamemode] { uifunc::dispatchEvent(event, gamemode); });
    }
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array({std::move(row)});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandlerV1::reportScoreNM(int gamemode, long long score, Done done) {
  reportScore(ScoreKind::Nm, gamemode, score, done);
}
void LocalRequestHandlerV1::reportScoreWkNormal(int gamemode, long long score, Done done) {
  reportScore(ScoreKind::WkNormal, gamemode, score, done);
}
void LocalRequestHandlerV1::reportScoreWkSkill(int gamemode, long long score, Done done) {
  reportScore(ScoreKind::WkSkill, gamemode, score, done);
}
void LocalRequestHandlerV1::reportScoreLG(int gamemode, long long moves, Done done) {
  reportScore(ScoreKind::Lg, gamemode, moves, done);
}

void LocalRequestHandlerV1::syncScore(long long guankaItemId, const std::string& rankId, long long score, Done done) {
  qv::log::info("syncScore", guankaItemId, rankId, score);
  run("syncScore", done, [guankaItemId, rankId, score](Change&) {
    checkCount(score, 0);
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    // A score read back from a leaderboard never lowers or wipes a local
    // best: a board that answers 0 leaves the best alone.
    answer["guankas"] = nlohmann::json::array({guankaByItemid(guankaItemId, [&](PGuanka& g, const GuankaiosConf& conf) {
      // The empty id is tested first so that it cannot match a level whose configuration has an
      // empty rank id. An empty or unknown id changes no score, yet the operation still succeeds
      // and answers with the level row.
      if (rankId.empty()) {
        qv::log::warn(fmt::format("syncScore -- rankId[{}] not found!", rankId));
      } else if (rankId == conf.rankIdNm()) {
        g.hisBestScoreNm = std::max<std::int64_t>(g.hisBestScoreNm.value_or(0), score);
      } else if (rankId == conf.rankIdLg()) {
        // Lower is better here, so a board value of 35 replaces a stored 40, while 0 is skipped
        // because std::min would otherwise take it as the best result.
        if (score > 0) g.hisBestScoreLg = std::min<std::int64_t>(g.hisBestScoreLg.value_or(kNoLgResult), score);
      } else if (rankId == conf.rankIdWkNormal()) {
        g.wkyBestScoreNm = std::max<std::int64_t>(g.wkyBestScoreNm.value_or(0), score);
      } else if (rankId == conf.rankIdWkSkill()) {
        g.wkyBestScoreSk = std::max<std::int64_t>(g.wkyBestScoreSk.value_or(0), score);
      } else {
        qv::log::warn(fmt::format("syncScore -- rankId[{}] not found!", rankId));
      }
    })});
    return Request::success(std::move(answer));
  });
}

// --- weekly games ------------------------------------------------------------------------------

void LocalRequestHandlerV1::saveDaojusWk(long long guankaItemId, const nlohmann::json& daojus, Done done) {
  // Capturing daojus by reference is sound because run() answers before it returns, while the
  // caller's argument is still alive.
  run("saveDaojusWk", done, [guankaItemId, &daojus](Change&) {
    // The map is built from nothing and replaces the stored one whole, so counts from an earlier
    // save do not carry over. A null argument therefore stores zero for each id in daojuItemIds().
    nlohmann::json map = nlohmann::json::object();
    if (!daojus.is_null()) {
      if (!daojus.is_object()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
      for (auto it = daojus.begin(); it != daojus.end(); ++it) {
        // The key goes through the same id check as other item arguments and is written back as a
        // plain decimal, the form the fill-in loop below looks up.
        const long long itemid = itemIdArg(nlohmann::json(it.key()));
        map[std::to_string(itemid)] = countArg(it.value(), 0);
      }
    }
    // Ids the caller left out get an explicit 0. If the list holds items A and B and only A is
    // given, with 2, the row stores A as 2 and B as 0.
    for (int itemid : jxUtils::daojuItemIds()) {
      if (!map.contains(std::to_string(itemid))) map[std::to_string(itemid)] = 0;
    }
    qv::log::info("saveDaojusWkSkill - items", map);
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array(
        {guankaByItemid(guankaItemId, [&map](PGuanka& g, const GuankaiosConf&) { g.daojusWkSkill = map.dump(); })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandlerV1::clearGameDataWkNormal(long long guankaItemId, Done done) {
  run("clearGameDataWkNormal", done, [guankaItemId](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array({guankaByItemid(guankaItemId, [](PGuanka& g, const GuankaiosConf&) {
      // The saved game and its weekly best go together; with the best back at 0, the next weekly
      // report is not held up by an old score. hisBestScoreNm is left alone.
      g.savedWkNormal = "";
      g.wkyBestScoreNm = 0;
    })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandlerV1::clearGameDataWkSkill(long long guankaItemId, Done done) {
  run("clearGameDataWkSkill", done, [guankaItemId](Change&) {
    const PUser user = currentUser();
    nlohmann::json answer = body(*user.id);
    answer["guankas"] = nlohmann::json::array({guankaByItemid(guankaItemId, [](PGuanka& g, const GuankaiosConf&) {
      // A skill game also owns its item counts, so these are emptied along with the save and the
      // best.
      g.daojusWkSkill = "{}";
      g.savedWkSkill = "";
      g.wkyBestScoreSk = 0;
    })});
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandlerV1::checkValidityOfGuankaDataWkNormal(long long guankaItemId, Done done) {
  // Validity is judged on the in-memory player. With no CurUser or no such level there, the game
  // counts as invalid and the clearing operation runs, which makes the level row if it is missing.
  User::GuankaPtr g = CurUser ? CurUser->getGuankaByItemid(guankaItemId) : nullptr;
  if (g && g->isValidGameWkNormal()) {
    if (done) done(Request::success(nlohmann::json::object()));
    return;
  }
  clearGameDataWkNormal(guankaItemId, done);
}

void LocalRequestHandlerV1::checkValidityOfGuankaDataWkSkill(long long guankaItemId, Done done) {
  User::GuankaPtr g = CurUser ? CurUser->getGuankaByItemid(guankaItemId) : nullptr;
  if (g && g->isValidGameWkSkill()) {
    qv::log::info("checkValidityOfGuankaDataWkSkill - isValid");
    if (done) done(Request::success(nlohmann::json::object()));
    return;
  }
  qv::log::info("checkValidityOfGuankaDataWkSkill - invalid");
  clearGameDataWkSkill(guankaItemId, done);
}

// --- check-in ------------------------------------------------------------------------------------

void LocalRequestHandlerV1::checkin(Done done) {
  run("checkin", done, [](Change& change) {
    PUser user = currentUser();
    nlohmann::json history = decodeObject(user.checkinHistory);
    qv::log::info("checkin - history", history);
    const std::string today = TimeService::getTodateStr();
    qv::log::info("todate", today);
    // Each recorded date is tested by TimeService, and one that is today ends the operation as a
    // failure. This happens before anything is saved or queued, so a second check-in on the same
    // day grants no gold.
    for (auto it = history.begin(); it != history.end(); ++it)
      if (TimeService::isTodate(it.key())) return Request::failureWithoutRecord();
    history[today] = true;
    user.checkinHistory = history.dump();
    qv::log::info("checkin - history", history);
    // The date and the gold are written in one transaction, so neither can be kept without the
    // other.
    save(user);
    nlohmann::json gold = accquireItem(kItemGold, 50);
    change.onCommit.push_back([] {
      // This number must match the amount passed to accquireItem above, or the tip would show a
      // different sum from the one granted.
      playerNotices::goldTip(50);
      Request::uploadCloudArchiveForce();
    });
    nlohmann::json answer = body(*user.id);
    answer["items"] = nlohmann::json::array({std::move(gold)});
    answer["checkinHistory"] = std::move(history);
    return Request::success(std::move(answer));
  });
}

// --- key-value store ------------------------------------------------------------------------------

void LocalRequestHandlerV1::setPairs(const char* op, const nlohmann::json& pairs, const Done& done) {
  // Merges pairs into the stored object: null erases a key, other values overwrite, and keys not
  // mentioned stay. A store of {"a":1,"b":2} given {"a":null,"c":3} becomes {"b":2,"c":3}. Erasing
  // an absent key does nothing.
  run(op, done, [&pairs](Change&) {
    if (!pairs.is_object()) throw Refused{Request::ERR_BAD_ARGUMENT, "参数错误"};
    PUser user = currentUser();
    nlohmann::json store = decodeObject(user.kvstore);
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
      if (it.value().is_null()) {
        store.erase(it.key());
      } else {
        store[it.key()] = it.value();
      }
    }
    user.kvstore = store.dump();
    save(user);
    nlohmann::json answer = body(*user.id);
    answer["kvstore"] = std::move(store);
    return Request::success(std::move(answer));
  });
}

void LocalRequestHandlerV1::setKV(const std::string& key, const nlohmann::json& value, Done done) {
  // The nested braces build a one-key object, not an array, because the inner pair starts with a
  // string. A null value thus deletes the key.
  setPairs("setKV", nlohmann::json{{key, value}}, done);
}

void LocalRequestHandlerV1::setKVs(const nlohmann::json& pairs, Done done) { setPairs("setKVs", pairs, done); }

// No transaction is opened here; ktplayMigration receives the callback and is responsible for
// answering.
void LocalRequestHandlerV1::onKtplayLogin(const nlohmann::json& ktuser, Done done) {
  ktplayMigration::onKtplayLogin(ktuser, done);
}
void LocalRequestHandlerV1::syncKTNickname(const std::string& nickname, Done done) {
  ktplayMigration::syncKTNickname(nickname, done);
}
void LocalRequestHandlerV1::syncKTPlayDataToQuenlo(bool force, Done done) {
  ktplayMigration::syncKTPlayDataToQuenlo(force, done);
}
