/*
 * Carries a KTPlay login over to the publisher's side. The login stores the account on CurUser,
 * then hands the nickname and the score copy to Request as separate operations, which the
 * functions below answer. The copy walks the player's stored KTPlay ids, skips those marked in
 * GlobalSwitch, and reads the boards through the ktplay facade. Scores arrive in callbacks that
 * pass them on through Request, and no function here waits for them.
 */
#include "app/libs/ktplay/ktplayMigration.h"

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/ktplay/ktplay.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"

namespace ktplayMigration {

namespace {

void answerOk(const Done& done) {
  if (done) done(Request::success(nlohmann::json::object()));
}

// A record that is no object, a missing key and a value that does not convert all read as 0, so
// callers cannot tell them from a real 0.
long long wholeOf(const nlohmann::json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return 0;
  return bridges::toInteger(record[key]).value_or(0);
}

// Every level row: its normal and cold-palace KTPlay boards, then the
// goddess bits.
void copyLeaderboards() {
  for (const auto& [id, row] : ConfigManager::getInstance().getAllGuankaConfs()) {
    const int mode = row->gamemode();
    const long long guankaItemId = id;
    qv::log::debug("gamemode - ", mode);
    // rankIdNmKT names the board to read, rankIdNm the one the score is synced under. The callback
    // holds its own copies, so it does not depend on row when it runs.
    if (row->has("rankIdNmKT") && !row->rankIdNmKT().empty()) {
      qv::log::debug("leaderboardId - ", row->rankIdNmKT());
      const std::string rankIdNm = row->rankIdNm();
      ktplay::globalLeaderboard(
          row->rankIdNmKT(), 0, 1,
          [mode, guankaItemId, rankIdNm](const nlohmann::json& board) {
            Request::syncScore(guankaItemId, rankIdNm, wholeOf(board, "myOriginScore"));
            // Read after syncScore, and from the player's level row, not the board; without a user
            // or a row, 0 is reported.
            long long best = 0;
            if (CurUser) {
              if (auto g = CurUser->getGuankaByItemid(guankaItemId)) best = g->hisBestScoreNm;
            }
            Request::reportScoreNM(mode, best);
            // A missing myRank reads as 0 and unlocks nothing; rank 37 unlocks the mode.
            if (wholeOf(board, "myRank") != 0) Request::unlockGamemode(mode, true);
          },
          [](const nlohmann::json&) { kvq::NILFUNC(); });
    }
    // Same steps for the second board, except that a rank here unlocks no mode.
    if (row->has("rankIdLgKT") && !row->text("rankIdLgKT").empty()) {
      const std::string rankIdLg = row->rankIdLg();
      ktplay::globalLeaderboard(
          row->text("rankIdLgKT"), 0, 1,
          [mode, guankaItemId, rankIdLg](const nlohmann::json& board) {
            Request::syncScore(guankaItemId, rankIdLg, wholeOf(board, "myOriginScore"));
            long long best = 0;
            if (CurUser) {
              if (auto g = CurUser->getGuankaByItemid(guankaItemId)) best = g->hisBestScoreLg;
            }
            Request::reportScoreLG(mode, best);
          },
          [](const nlohmann::json&) { kvq::NILFUNC(); });
    }
    // This board's score is handed whole to saveGodnessBits; a board without one hands over 0.
    ktplay::globalLeaderboard(
        "godness_count", 0, 1,
        [](const nlohmann::json& board) { jxUtils::saveGodnessBits(wholeOf(board, "myOriginScore")); },
        [](const nlohmann::json&) { bridges::toast("获取已解锁神魔信息失败，请重试..."); });
  }
}

}  // namespace

// The id "42" gives "_kt_2_ql_42_hasSync_1".
std::string syncedKey(const std::string& ktUserId) { return fmt::format("_kt_2_ql_{}_hasSync_1", ktUserId); }

void onKtplayLogin(const nlohmann::json& ktuser, const Done& done) {
  const std::string userId = ktuser.is_object() ? ktuser.value("userId", std::string()) : std::string();
  qv::log::warn("onKtplayLogin ", ktuser, userId);
  // Must come before the sync request below, which finds its work through getKTUserIds(). An empty
  // id is not stored.
  if (CurUser && !userId.empty()) {
    CurUser->addKTUserId(userId);
    CurUser->setKTUser(ktuser);
  }
  Request::syncKTNickname(ktuser.is_object() ? ktuser.value("nickname", std::string()) : std::string());
  Request::syncKTPlayDataToQuenlo(false);
  answerOk(done);
}

void syncKTNickname(const std::string& nickname, const Done& done) {
  if (!GlobalSwitch::get<bool>(kvq::HAS_SET_NICKNAME, false) && !nickname.empty() && CurUser && CurUser->isLoggedIn()) {
    quenlo::updateUserInfo(nickname);
  }
  answerOk(done);
}

void syncKTPlayDataToQuenlo(bool force, const Done& done) {
  if (!CurUser || !CurUser->isLoggedIn()) {
    qv::log::debug("syncKTPlayDataToQuenlo - user not logged in, ignore");
    answerOk(done);
    return;
  }
  bool copied = false;
  for (const std::string& id : CurUser->getKTUserIds()) {
    qv::log::debug("KTUserId:", id);
    const std::string key = syncedKey(id);
    // With one id marked and one new, force false copies for the new one only; force true copies
    // for both.
    if (!GlobalSwitch::get<bool>(key, false) || force) {
      GlobalSwitch::set(key, true);
      copyLeaderboards();
      copied = true;
    } else {
      qv::log::debug(fmt::format("onKtplayLogin - {} has synced, ignore", id));
    }
  }
  if (copied) Request::uploadCloudArchive();
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  answerOk(done);
}

}  // namespace ktplayMigration
