/*
 * Passes game events on to umeng and keeps the failure and power-up counts behind the god-unlock
 * statistics. onBind_ reads the level from the host and prepares the names, the storage keys and
 * the counting flag that the later event methods use. The counts build up in GlobalSwitch through
 * umOnNewGame and umOnDaojuReallyUsed, and umOnGodnessUnlocked reads them back and reports them.
 */
#include "app/views/plugins/pluginUM.h"

#include <fmt/format.h>

#include "app/components/GameObject.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/ga/ga.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/busfunc.h"
#include "app/utilities/qvLog.h"
#include "app/views/plugins/AnalyticsHost.h"
#include "app/views/plugins/pluginGA.h"

QV_REGISTER_COMPONENT(pluginUM)

namespace {
// The item id of a level is this base plus its game mode: mode 13 gives 101004013.
constexpr long long kGuankaBase = 101004000;
}

pluginUM::pluginUM() {
  // The two static methods are wrapped in lambdas, as they take no object; the rest are defined on
  // this instance.
  defineMethod("umOnFirstTimeEnterGame", qv::makeMethod(std::function<void(std::string)>(
                                             [](std::string step) { pluginUM::umOnFirstTimeEnterGame(step); })));
  defineMethod("enableOnEnterGameStat",
               qv::makeMethod(std::function<void(bool)>([](bool flag) { pluginUM::enableOnEnterGameStat(flag); })));
  defineMethod("umOnGodnessUnlocked", this, &pluginUM::umOnGodnessUnlocked);
  defineMethod("umOnNewGame", this, &pluginUM::umOnNewGame);
  defineMethod("umOnReplay", this, &pluginUM::umOnReplay);
  defineMethod("umOnGameOver", this, &pluginUM::umOnGameOver);
  defineMethod("umOnDaojuReallyUsed", this, &pluginUM::umOnDaojuReallyUsed);
  defineMethod("umRecordPageClicks", this, &pluginUM::umRecordPageClicks);
  defineMethod("umOnUnlockCharIllustrated", this, &pluginUM::umOnUnlockCharIllustrated);
  defineMethod("umOnCheckin", this, &pluginUM::umOnCheckin);
  defineMethod("umOnBuyYifu", this, &pluginUM::umOnBuyYifu);
  defineMethod("umOnChangeYifu", this, &pluginUM::umOnChangeYifu);
}

std::vector<std::string> pluginUM::_exportedMethods() {
  return {"umOnFirstTimeEnterGame",
          "enableOnEnterGameStat",
          "umOnGodnessUnlocked",
          "umOnNewGame",
          "umOnReplay",
          "umOnGameOver",
          "umOnDaojuReallyUsed",
          "umRecordPageClicks",
          "umOnUnlockCharIllustrated",
          "umOnCheckin",
          "umOnBuyYifu",
          "umOnChangeYifu"};
}

void pluginUM::onBind_() {
  host_ = dynamic_cast<AnalyticsHost*>(target);
  // Leaving here keeps counting false and the names and keys empty, so the two counters stay
  // untouched on such a screen.
  if (!host_ || !host_->guanka()) return;  // a screen without a level
  guanka = host_->guanka();
  // The host's own level row comes before the one in the level record.
  conf = host_->conf() ? host_->conf() : guanka->conf;
  gamemode = host_->gamemode();
  failuresKey = fmt::format("kFailuresToUnlockGodness_{}", gamemode);
  daojuUsageKey = fmt::format("kDaojuUsageToUnlockGodness_{}", gamemode);
  std::string ename = conf ? conf->ename() : std::string();
  shortLevelName = ename;
  longLevelName = ename + "_" + host_->getGameTypeReadableName();
  // Decided at bind time from the lock state at that moment; the event methods test this flag and
  // do not look at the lock again.
  counting = guanka->hasGodness && !guanka->godUnlocked && host_->getGameType() != kvq::GAMETYPE_LENGGONG;

  bool nextUnlocked = false;
  int next = conf ? conf->nextMode() : -1;
  // -1 means there is no next mode. Then, or without a current user, the next level counts as
  // locked.
  if (next != -1 && CurUser) nextUnlocked = CurUser->isGuankaUnlocked(kGuankaBase + next);
  // The double condition has to come first, or "all" would be reported as "next_guanka". An open
  // next level with the god still locked gives "next_guanka".
  const char* state = nextUnlocked && guanka->godUnlocked ? "all"
                      : nextUnlocked                      ? "next_guanka"
                      : guanka->godUnlocked               ? "godness"
                                                          : "none";
  umeng::recordPlayState(longLevelName, state);
}

void pluginUM::umOnFirstTimeEnterGame(const std::string& step) {
  // Both funnel reports hang on this stored switch, which counts as off until
  // enableOnEnterGameStat sets it.
  if (!GlobalSwitch::getBool(kFunnelKey, false)) return;
  umeng::umMarkFirstTimeEnterGame(step);
  ga::onEnterGame(step);
}

void pluginUM::enableOnEnterGameStat(bool flag) { GlobalSwitch::set(kFunnelKey, flag); }

void pluginUM::umOnGodnessUnlocked(int mode, long long score) {
  std::string ename;
  // The short name comes from the row of the unlocked mode, with the bound level as fallback; if
  // neither exists it stays empty. The score and the counts below go under longLevelName, the
  // bound level's name.
  if (auto row = busfunc::getItemConfByItemid(kGuankaBase + mode)) {
    ename = row->text("ename");
  } else if (conf) {
    ename = conf->ename();
  }
  umeng::unlockGodness(ename);
  umeng::recordScoreToUnlockGodness(longLevelName, score);
  long long failures = GlobalSwitch::get<long long>(failuresKey, 0);
  // No failures means no report, unlike the power-ups below, which are reported with 0.
  if (failures > 0) umeng::recordFailuresToUnlockGodness(longLevelName, failures);
  nlohmann::json uses = GlobalSwitch::get(daojuUsageKey, nlohmann::json::object());
  if (!uses.is_object()) uses = nlohmann::json::object();
  // Filling in zeros gets these three power-ups reported even when unused: with 2 uses stored for
  // one of them, the loop below sends 2, 0 and 0. Other stored ids are sent as well.
  for (long long id : {kvq::ITEMID_JH, kvq::ITEMID_HM, kvq::ITEMID_HDH}) {
    std::string key = std::to_string(id);
    if (!uses.contains(key)) uses[key] = 0;
  }
  for (const auto& [id, count] : uses.items()) {
    umeng::recordDaojuUsageToUnlockGodness(longLevelName, id, count.is_number() ? count.get<long long>() : 0);
  }
}

void pluginUM::umOnNewGame() {
  // Each new game started while counting adds one to the failures of this mode.
  if (counting) GlobalSwitch::accum(failuresKey, 1, 0);
}

void pluginUM::umOnReplay() { qv::log::debug("pluginUM - umOnReplay"); }

void pluginUM::umOnGameOver() { umeng::gameScore(longLevelName, host_ ? host_->score() : 0); }

void pluginUM::umOnDaojuReallyUsed(long long itemId) {
  if (!counting) return;
  nlohmann::json uses = GlobalSwitch::get(daojuUsageKey, nlohmann::json::object());
  // A stored value of another type is replaced by an empty object, since indexing it by a string
  // key would throw.
  if (!uses.is_object()) uses = nlohmann::json::object();
  std::string key = std::to_string(itemId);
  // A missing or non-numeric entry counts as 0, so the first use stores 1.
  long long n = uses.contains(key) && uses[key].is_number() ? uses[key].get<long long>() : 0;
  uses[key] = n + 1;
  GlobalSwitch::set(daojuUsageKey, uses);
}

void pluginUM::umRecordPageClicks(const std::string& page) { umeng::recordPageClicks(page); }

void pluginUM::umOnUnlockCharIllustrated(int index) {
  // The outer call yields a callable that may be empty, so it is tested before it is called. A new
  // install sends both reports, other installs the second one alone.
  if (pluginGA::isNewlyInstalled() && pluginGA::isNewlyInstalled()()) {
    umeng::recordGuankaIllustratedNewlyInstalled(shortLevelName, index);
  }
  umeng::recordGuankaIllustrated(shortLevelName, index);
}

void pluginUM::umOnCheckin(const std::string& which) { umeng::recordCheckin7(which); }
void pluginUM::umOnBuyYifu(const std::string& which) { umeng::recordBuyYifu(which); }
void pluginUM::umOnChangeYifu(const std::string& which) { umeng::recordChangeYifu(which); }
