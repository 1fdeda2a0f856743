/*
 * Reacts to two moments: the network coming back, and the end of a cloud merge. For the first it
 * keeps a single listener that starts a login when nobody is logged in. For the second it
 * announces the merged data and then reports the player's scores to the leaderboards that the
 * levels name.
 */
#include "app/model/services/mOfflineSync.h"

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"

namespace {
// Zero stands for not listening, which both watchForRelogin and reset rely on.
uifunc::ListenerHandle& watch() {
  static uifunc::ListenerHandle handle = 0;
  return handle;
}
}  // namespace

void mOfflineSync::watchForRelogin() {
  qv::log::info("mOfflineSync::watchForRelogin");
  // A second listener would start two logins for one network change.
  if (watch() != 0) {
    qv::log::debug("mOfflineSync::watchForRelogin - already watching");
    return;
  }
  watch() = uifunc::addListener(netchecker::EVT_NETWORK_STATE_UPDATED,
                                [](const qv::QvEvent& e) { onNetworkStateChanged(e.json()); });
}

void mOfflineSync::onNetworkStateChanged(const nlohmann::json& isConnected) {
  qv::log::info("mOfflineSync::onNetworkStateChanged - isConnected:", isConnected);
  // Only a JSON true counts as connected; the number 1 or a text does not.
  if (isConnected == nlohmann::json(true) && !(CurUser && CurUser->isLoggedIn())) {
    qv::log::info("mOfflineSync::onNetworkStateChanged - try relogin");
    quenlo::login();
  }
}

void mOfflineSync::_syncOfflineUpstream() {
  qv::log::debug("mOfflineSync::_syncOfflineUpstream - offline items -> items");
  uifunc::dispatchEvent(kvq::EVT_DOWNLOAD_SYNC_DONE);
  if (CurUser) CurUser->setHasDownloadedArchive(true);
  qv::log::info("mOfflineSync::_syncOfflineUpstream - report score");
  reportScores();
}

void mOfflineSync::reportScores() {
  qv::log::info("mOfflineSync::reportScores");
  if (!CurUser) return;
  for (const auto& [id, conf] : ConfigManager::getInstance().getAllGuankaConfs()) {
    User::GuankaPtr g = CurUser->getGuankaByItemid(id);
    if (!g) continue;
    const int mode = conf->gamemode();
    const std::string ename = conf->ename();
    // An empty board id means that the level has no such leaderboard, so nothing is sent.
    if (!conf->rankIdNm().empty()) {
      qv::log::debug("mOfflineSync::reportScores -", ename, conf->rankIdNm());
      Request::reportScoreNM(mode, g->hisBestScoreNm);
    }
    if (!conf->rankIdLg().empty()) {
      qv::log::debug("mOfflineSync::reportScores -", ename, conf->rankIdLg());
      Request::reportScoreLG(mode, g->hisBestScoreLg);
    }
    if (!conf->rankIdWkNormal().empty()) {
      Request::checkValidityOfGuankaDataWkNormal(id);
      // The level is fetched again after the check, so its validity and score are read as the
      // check left them.
      if (User::GuankaPtr now = CurUser->getGuankaByItemid(id); now && now->isValidGameWkNormal()) {
        qv::log::debug("mOfflineSync::reportScores -", ename, conf->rankIdWkNormal());
        Request::reportScoreWkNormal(mode, now->wkyBestScoreNm);
      }
    }
    if (!conf->rankIdWkSkill().empty()) {
      Request::checkValidityOfGuankaDataWkSkill(id);
      if (User::GuankaPtr now = CurUser->getGuankaByItemid(id); now && now->isValidGameWkSkill()) {
        qv::log::debug("mOfflineSync::reportScores -", ename, conf->rankIdWkSkill());
        Request::reportScoreWkSkill(mode, now->wkyBestScoreSk);
      }
    }
  }
}

void mOfflineSync::_selectivelySyncItem(long long itemid, long long num, const std::string& state) {
  nlohmann::json entry{{"itemid", itemid}, {"num", num}};
  // Only this one state is sent along; for any other the entry has no state key.
  if (state == kvq::CHAR_ILLUSTRATED_CLAIMED) entry["state"] = state;
  Request::syncItems(nlohmann::json::array({entry}));
}

void mOfflineSync::reset() {
  if (watch() != 0) uifunc::removeListener(watch());
  // Back to zero, so that a later watchForRelogin registers again.
  watch() = 0;
}
