/*
 * Keeps one static table of links and fills them stage by stage. A row pairs a plain function that
 * installs a link with one that empties it and one that tests it. Several rows may name the same
 * installer or clearer, because one function can serve several links, while the test stays
 * separate for each link. The two public functions at the end pass their stage to installStage,
 * which walks the table from top to bottom and runs a shared installer once per call. Clearing and
 * testing are left to callers of rows().
 */
#include "app/installSceneLinks.h"

#include <optional>
#include <string>
#include <typeinfo>

#include "app/AppBase.h"
#include "app/components/ui/UIQueue.h"
#include "app/gameMain.h"
#include "app/layouts/LayoutLoader.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/mAchievements.h"
#include "app/model/player/mPlayer.h"
#include "app/model/services/ServiceHooks.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/playerNotices.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiAchievement.h"
#include "app/views/layers/uiLoadingFactory.h"
#include "app/views/layers/uiNoInternetTip.h"
#include "app/views/plugins/charIllustratedSceneLinks.h"
#include "app/views/plugins/guideSceneLinks.h"
#include "app/views/plugins/hallSceneLinks.h"
#include "app/views/plugins/levelMenuLinks.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/rankSceneLinks.h"
#include "app/views/plugins/unlockSceneLinks.h"
#include "app/views/scenes/BaseScene.h"
#include "app/views/scenes/meta/sMoshenTower.h"
#include "app/views/scenes/meta/sWorshipHall.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "engine/native/AppActivity.h"

namespace sceneLinks {
namespace {

using GameSceneLinks::Link;

// Row::linked is a bare function pointer and cannot carry a link value, so the value is baked into
// the function as a template argument.
template <Link link>
bool gameLink() {
  return GameSceneLinks::isLinked(link);
}

// Undoes gameMain::installLinks as a whole, so clearing through any one of the three rows that
// name it empties the other two links as well.
void clearLowerLayers() {
  playerNotices::install({});
  Request::setAnswerMerger(nullptr);
  layouts::setButtonMaker(nullptr);
}

// Shared by both hall rows: clearing one also empties the other.
void clearHalls() {
  sMoshenTower::setLockedOpener(nullptr);
  sWorshipHall::setHelpOpener(nullptr);
}

// The bridges' notices go to the game's toast and gold tip.
void installBridgeSinks() {
  // The sink has no optional argument, so an empty key stands for "no key" and becomes nullopt; a
  // key such as "abc" is passed on unchanged.
  bridges::setToastSink([](const std::string& text, float seconds, const std::string& key) {
    Toast::makeText(text, seconds, key.empty() ? std::nullopt : std::optional<std::string>(key));
  });
  bridges::setGoldTipSink([](long long amount) { uifunc::goldTip(amount); });
}
// Empties both sinks, whichever of the two bridge rows asked for it.
void clearBridgeSinks() {
  bridges::setToastSink(nullptr);
  bridges::setGoldTipSink(nullptr);
}

// Achievements reached show their banner.
void installAchievementBanner() {
  // getInstance() is called inside the lambda, so the banner is fetched when an achievement is
  // reported and not while the links are being installed.
  mAchievements::setPopup([](const std::string& key) { uiAchievement::getInstance().popup(key); });
}

// A refused network check shows the no-network notice.
void installNoInternetTip() {
  // Only the factory is stored here; a notice is created each time the factory is called with a
  // text.
  uifunc::setNoInternetTipFactory([](const std::string& text) { return uiNoInternetTip::create(text); });
}

// The braces fill the reporter by position: the begin function first, the end function second.
void installPageViews() { BaseScene::setPageViewReporter({umeng::beginLogPageView, umeng::endLogPageView}); }

// The activity's toasts (the back key's exit hint) show as the game's own.
void installActivityToast() {
  engine::native::appactivity::setToastHandler([](const std::string& text) { Toast::makeText(text); });
}

// isNewlyInstalled() without arguments gives the slot itself, which is why it can be assigned to.
// The player is asked when the test runs, not at installation.
void installNewInstallTest() {
  pluginGA::isNewlyInstalled() = [] { return mPlayer::isNewlyInstalled(); };
}

// Compares the exact run-time type, so a class derived from the silent link would count as a real
// part. The link arrives as a reference, which leaves no null to test for.
bool isStandIn(const AnalyticsLink& link) { return typeid(link) == typeid(SilentAnalyticsLink); }
bool isStandIn(const PublisherLink& link) { return typeid(link) == typeid(OfflinePublisherLink); }

}  // namespace

// Table order is installation order within a stage, so move rows with care. The table is built on
// the first call and the same one is returned afterwards. Its lambdas must stay without captures,
// or they no longer convert to the function pointers of Row.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // The layers below the views.
      {"player notices", Stage::Loads, gameMain::installLinks, clearLowerLayers,
       [] {
         // One row covers three functions; it counts as linked only when all three are set.
         const auto& views = playerNotices::installed();
         return views.toast && views.toastDelayed && views.goldTip;
       }},
      {"request answer merger", Stage::Loads, gameMain::installLinks, clearLowerLayers,
       [] { return static_cast<bool>(Request::getAnswerMerger()); }},
      {"layout button maker", Stage::Loads, gameMain::installLinks, clearLowerLayers,
       [] { return static_cast<bool>(layouts::getButtonMaker()); }},
      // The game scenes' links.
      {"game scene: rank label", Stage::Loads, rankSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::RankTip>},
      {"game scene: leaderboard detail", Stage::Loads, rankSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::Leaderboard>},
      {"game scene: collection", Stage::Loads, charIllustratedSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::CharIllustrated>},
      {"game scene: next-level label", Stage::Loads, unlockSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::UnlockGuankaTip>},
      {"game scene: unlock celebration", Stage::Loads, unlockSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::UnlockCelebration>},
      {"game scene: game-over guide", Stage::Loads, guideSceneLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::GameOverGuide>},
      {"game scene: level menu", Stage::Loads, levelMenuLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::LevelMenu>},
      {"game scene: restart confirmation", Stage::Loads, levelMenuLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::RestartConfirm>},
      {"game scene: replay lottery", Stage::Loads, levelMenuLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::ReplayLottery>},
      {"game scene: god killer", Stage::Loads, levelMenuLinks::install, GameSceneLinks::resetAll,
       gameLink<Link::GodKiller>},
      // The map buildings' scenes.
      {"demon tower: locked floor", Stage::Loads, hallSceneLinks::install, clearHalls, sMoshenTower::hasLockedOpener},
      {"halls: help", Stage::Loads, hallSceneLinks::install, clearHalls, sWorshipHall::hasHelpOpener},
      // The dialog queues and the application object.
      {"dialog close notifier", Stage::Loads, qv::ui::installDialogCloseNotifier,
       [] { components::UIQueue::setCloseNotifierInstaller(nullptr); }, components::UIQueue::hasCloseNotifierInstaller},
      {"loading factory", Stage::Loads, uiLoadingFactory::install, [] { AppBase::setLoadingFactory(nullptr); },
       AppBase::hasLoadingFactory},
      // The notices that come from below.
      {"bridge toast", Stage::Loads, installBridgeSinks, clearBridgeSinks, bridges::hasToastSink},
      {"bridge gold tip", Stage::Loads, installBridgeSinks, clearBridgeSinks, bridges::hasGoldTipSink},
      {"achievement banner", Stage::Loads, installAchievementBanner, [] { mAchievements::setPopup(nullptr); },
       mAchievements::hasPopup},
      {"no-network notice", Stage::Loads, installNoInternetTip, [] { uifunc::setNoInternetTipFactory(nullptr); },
       uifunc::hasNoInternetTipFactory},
      // The services, once the managers run.
      {"analytics link", Stage::Services, umeng::installAnalyticsLink, [] { setAnalyticsLink(nullptr); },
       [] { return !isStandIn(analyticsLink()); }},
      {"page views", Stage::Services, installPageViews, [] { BaseScene::setPageViewReporter({}); },
       BaseScene::hasPageViewReporter},
      {"activity toast", Stage::Services, installActivityToast,
       [] { engine::native::appactivity::setToastHandler(nullptr); }, engine::native::appactivity::hasToastHandler},
      {"publisher link", Stage::Services, quenlo::installPublisherLink, [] { setPublisherLink(nullptr); },
       [] { return !isStandIn(publisherLink()); }},
      {"publisher service hooks", Stage::Services, services::installQuenloHooks, [] { quenlo::setServiceHooks({}); },
       [] {
         // All four hooks must be set; a single empty one makes the row report false.
         const auto& hooks = quenlo::serviceHooks();
         return hooks.statRank && hooks.statRewards && hooks.onRewardReceived && hooks.watchForRelogin;
       }},
      {"analytics new-install test", Stage::Services, installNewInstallTest,
       [] { pluginGA::isNewlyInstalled() = nullptr; }, [] { return static_cast<bool>(pluginGA::isNewlyInstalled()); }},
  };
  return table;
}

}  // namespace sceneLinks

namespace {

// Rows of the other stage are passed over. An installer that throws ends the stage there: links
// filled before it stay filled, later rows are not reached.
void installStage(sceneLinks::Stage stage) {
  // Lives for one call only, so a second call to the same stage runs its installers again.
  std::vector<void (*)()> done;
  for (const auto& row : sceneLinks::rows()) {
    if (row.stage != stage) continue;
    bool ran = false;
    // Functions are compared by address. The first three rows all name gameMain::installLinks: the
    // first runs it, the next two find it in the list and are skipped. The whole list is searched,
    // so rows sharing an installer need not be neighbours.
    for (auto* fn : done) ran = ran || fn == row.install;
    if (ran) continue;
    row.install();
    done.push_back(row.install);
  }
}

}  // namespace

void installSceneLinks() { installStage(sceneLinks::Stage::Loads); }

// Nothing is remembered from the Loads stage; keeping the two stages in order is up to the caller.
void installServiceLinks() { installStage(sceneLinks::Stage::Services); }
