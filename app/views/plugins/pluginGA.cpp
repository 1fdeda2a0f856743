/*
 * Reports a level's course to ga, labelling each report with the level kind and name read from the
 * host at binding. The reporting methods take those labels through kind() and levelName, so they
 * should run after onBind_. Some reports go out for everybody and others only when
 * newlyInstalled() is true. gaOnEnter also stores the start time that gaOnExit needs.
 */
#include "app/views/plugins/pluginGA.h"

#include "app/components/GameObject.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/libs/ga/ga.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvLog.h"
#include "app/views/plugins/AnalyticsHost.h"

QV_REGISTER_COMPONENT(pluginGA)

pluginGA::pluginGA() {
  defineMethod("gaOnEnter", this, &pluginGA::gaOnEnter);
  defineMethod("gaOnExit", this, &pluginGA::gaOnExit);
  defineMethod("gaOnGameOver", this, &pluginGA::gaOnGameOver);
  defineMethod("gaOnUnlockGodness", this, &pluginGA::gaOnUnlockGodness);
  defineMethod("gaOnUnlockGuanka", this, &pluginGA::gaOnUnlockGuanka);
  defineMethod("gaOnUseDaoju", this, &pluginGA::gaOnUseDaoju);
  defineMethod("gaOnClick", this, &pluginGA::gaOnClick);
  defineMethod("gaOnReplay", this, &pluginGA::gaOnReplay);
  defineMethod("gaOnUnlockCharIllustrated", this, &pluginGA::gaOnUnlockCharIllustrated);
}

std::vector<std::string> pluginGA::_exportedMethods() {
  return {"gaOnEnter",    "gaOnExit",  "gaOnGameOver", "gaOnUnlockGodness",        "gaOnUnlockGuanka",
          "gaOnUseDaoju", "gaOnClick", "gaOnReplay",   "gaOnUnlockCharIllustrated"};
}

// Returns a reference to one function shared by all instances; assigning to the result installs
// the answer.
std::function<bool()>& pluginGA::isNewlyInstalled() {
  static std::function<bool()> fn;
  return fn;
}

// The first test is needed because calling an empty std::function throws.
bool pluginGA::newlyInstalled() const { return isNewlyInstalled() && isNewlyInstalled()(); }

const std::string& pluginGA::kind() const {
  // A static empty string gives the returned reference something lasting to point to when
  // levelKind is absent.
  static const std::string none;
  return levelKind ? *levelKind : none;
}

void pluginGA::onBind_() {
  auto* host = dynamic_cast<AnalyticsHost*>(target);
  if (!host) {
    qv::log::warn("pluginGA - host offers no level");
    return;
  }
  gamemode = host->gamemode();
  auto conf = host->conf();
  // A host without a level row yields an empty name, and reports still go out with it.
  levelName = conf ? conf->ename() : std::string();
  gameType = host->getGameType();
  if (gameType == kvq::GAMETYPE_NORMAL) {
    levelKind = ga::level_normal;
  } else if (gameType == kvq::GAMETYPE_WEEKY_SKILL) {
    levelKind = ga::level_skill;
  } else if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) {
    levelKind = ga::level_week;
  } else if (gameType == kvq::GAMETYPE_LENGGONG) {
    levelKind = ga::level_lenggong;
  } else if (gameType == kvq::GAMETYPE_PRINCESS) {
    levelKind = ga::level_princess;
  } else {
    // Resetting keeps a kind from an earlier binding from labelling this level; kind() then gives
    // an empty string.
    levelKind.reset();
    qv::log::warn("pluginGA - error: levelType not found!");
  }
}

void pluginGA::gaOnEnter() {
  gaOnClick("onEnter");
  // Server time is divided by 1000 and kept as a double, so fractions survive.
  beginTS = TimeService::getServerTime() / 1000.0;
  ga::beginLevel(kind(), levelName);
}

void pluginGA::gaOnExit() {
  // Depends on gaOnEnter having set beginTS. Entering at 10000 and leaving at 72500 gives 72.5 -
  // 10.0 = 62.5; with beginTS still 0 the whole server time would count as play time.
  double elapsed = TimeService::getServerTime() / 1000.0 - beginTS;
  ga::recordGuankaTime(kind(), levelName, elapsed);
  if (newlyInstalled()) ga::recordGuankaTimeNewlyInstalled(kind(), levelName, elapsed);
}

void pluginGA::gaOnGameOver(long long score) { ga::failLevel(kind(), levelName, score); }
void pluginGA::gaOnUnlockGodness() { ga::unlockGodness(kind(), levelName); }
void pluginGA::gaOnUnlockGuanka() { ga::unlockGuanka(kind(), levelName); }
void pluginGA::gaOnUseDaoju(long long itemId) { ga::useDaoju(itemId, 1, kind(), levelName); }

void pluginGA::gaOnClick(const std::string& click) {
  // Clicks are reported for newly installed players only, and so are the "onEnter" and "onReplay"
  // marks that pass through here.
  if (newlyInstalled()) ga::recordGuankaInsideVisitsNewlyInstalled(kind(), levelName, click);
}

void pluginGA::gaOnReplay() { gaOnClick("onReplay"); }

void pluginGA::gaOnUnlockCharIllustrated(int index) {
  // A newly installed player produces two reports for one card, any other player just the general
  // one.
  if (newlyInstalled()) ga::recordGuankaIllustratedNewlyInstalled(kind(), levelName, index);
  ga::recordGuankaIllustrated(kind(), levelName, index);
}
