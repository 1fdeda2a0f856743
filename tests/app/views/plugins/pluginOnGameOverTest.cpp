// The game-over orchestration over a stand-in game scene.
#include <gtest/gtest.h>

#include "app/QVView.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/qvDatetime.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/DialogWorld.h"
#include "app/views/layers/NoopDaojuDelegate.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/layers/uiGameOverNormal.h"
#include "app/views/plugins/GameOverHost.h"
#include "app/views/plugins/pluginOnGameOver.h"
#include "app/views/scenes/play/DaojuDelegate.h"

namespace {

// Stands in for the running game scene: it is the view the plugin is attached to, the host it
// questions and the delegate for item buttons. The two reporting hooks append to one list in call
// order, so a test can check both what happened and what came first. The type field may change
// between popups, because the plugin asks for it again at each one.
class StandInScene : public QVView, public GameOverHost, public dialogtest::NoopDaojuDelegate {
 public:
  std::string type = kvq::GAMETYPE_NORMAL;
  std::vector<std::string> calls;
  std::string getGameType() const override { return type; }
  int getGamemode() const override { return 0; }
  // The suffix turns an ordering mistake into a string mismatch: a test that expects the plain
  // "replay gameover_replay" fails if uiGameOverNm is still a child at this moment.
  void onReplay(const std::string& reason) override {
    // The dialog is gone before the scene restarts.
    calls.push_back("replay " + reason + (getChildByName("uiGameOverNm") ? " (dialog up)" : ""));
  }
  void onDaojuRunOut(int itemId) override { calls.push_back("runout " + std::to_string(itemId)); }
};

class PluginOnGameOverTest : public dialogtest::DialogWorld {
 protected:
  // The day key is static state that outlives a test, so it is cleared before a plugin exists. The
  // host is in the running scene and has had one tick before the plugin is attached. A failed
  // assertion here makes gtest skip the test body, so the tests use the plugin without checking
  // it.
  void SetUp() override {
    DialogWorld::SetUp();
    pluginOnGameOver::resetDayKey();
    host = QVView::make<StandInScene>();
    host->updateSize(director().getWinSize());
    scene_->addChild(host);
    tick(0.f);
    plugin = dynamic_cast<pluginOnGameOver*>(host->addComponent(pluginOnGameOver::kName));
    ASSERT_NE(plugin, nullptr);
  }
  std::shared_ptr<StandInScene> host;
  // Borrowed from the host's component, so it is good only while the host lives.
  pluginOnGameOver* plugin = nullptr;
};

TEST_F(PluginOnGameOverTest, DialogByGameTypeAndTheDayKey) {
  using D = pluginOnGameOver::Dialog;
  EXPECT_EQ(pluginOnGameOver::dialogFor(kvq::GAMETYPE_NORMAL), D::Nm);
  EXPECT_EQ(pluginOnGameOver::dialogFor(kvq::GAMETYPE_WEEKY_NORMAL), D::Nm);
  EXPECT_EQ(pluginOnGameOver::dialogFor(kvq::GAMETYPE_PRINCESS), D::Nm);
  EXPECT_EQ(pluginOnGameOver::dialogFor(kvq::GAMETYPE_WEEKY_SKILL), D::Normal);
  EXPECT_EQ(pluginOnGameOver::dialogFor(kvq::GAMETYPE_LENGGONG), D::Normal);
  // Month and day carry no leading zeros: 5 January gives "_1_5", not "_01_05".
  EXPECT_EQ(pluginOnGameOver::dayCounterKey(2026, 1, 5), "GameOverCounter_2026_1_5");
  const auto today = qv::datetime::timeTable();
  EXPECT_EQ(pluginOnGameOver::dayKey(), pluginOnGameOver::dayCounterKey(today.year, today.month, today.day));
}

// The total counter goes 0, 1, 2 over three popups: the uncounted one leaves it at 0 and the two
// counted ones add one each.
TEST_F(PluginOnGameOverTest, CountsOnlyCountedGameOversUnderTheRunsFirstDay) {
  // Read before the clock moves, so it holds the first day's key for the comparisons below.
  const std::string key = pluginOnGameOver::dayKey();
  plugin->popupGameOverTip(false, nullptr);
  EXPECT_EQ(GlobalSwitch::get<long long>(pluginOnGameOver::kTimerKey, 0), 0);
  EXPECT_NE(host->getChildByName("uiGameOverNm"), nullptr);  // opened all the same
  plugin->popupGameOverTip(true, nullptr);
  // Past midnight: a new binding keeps the run's first day.
  setNow(now() + 24LL * 3600 * 1000);
  // This host never joins a scene; the popup is still counted.
  auto other = QVView::make<StandInScene>();
  auto* second = dynamic_cast<pluginOnGameOver*>(other->addComponent(pluginOnGameOver::kName));
  second->popupGameOverTip(true, nullptr);
  EXPECT_EQ(pluginOnGameOver::dayKey(), key);
  EXPECT_EQ(GlobalSwitch::get<long long>(pluginOnGameOver::kTimerKey, 0), 2);
  // Both counted popups sit under the first day's key, although the second came 24 hours later.
  EXPECT_EQ(GlobalSwitch::get<long long>(key, 0), 2);
}

TEST_F(PluginOnGameOverTest, WeeklyTypesGetTheirDialogs) {
  host->type = kvq::GAMETYPE_WEEKY_NORMAL;
  plugin->popupGameOverTip(true, nullptr);
  EXPECT_NE(host->getChildByName("uiGameOverNm"), nullptr);
  // The first dialog is cleared so that the next popup starts from a host without children.
  host->removeAllChildren();
  host->type = kvq::GAMETYPE_WEEKY_SKILL;
  auto tile = mTile::create(1, 1, "1110");
  plugin->popupGameOverTip(true, tile);
  auto* d = dynamic_cast<uiGameOverNormal*>(host->getChildByName("uiGameOverNormal"));
  ASSERT_NE(d, nullptr);
  // The dialog and the plugin must both hold the very tile passed to the popup.
  EXPECT_EQ(d->maxTile(), tile);
  EXPECT_EQ(plugin->heldMaxTile(), tile);
  d->onReplayTapped();
  EXPECT_EQ(host->calls, (std::vector<std::string>{"replay gameover_replay"}));
  EXPECT_EQ(host->getChildByName("uiGameOverNormal"), nullptr);
}

TEST_F(PluginOnGameOverTest, AnItemFromTheDialogPutsTheScenesButtonIntoUse) {
  auto hdh = QVView::make<uiDaojuHDH>(host.get());
  host->addChild(hdh);
  // Filled by the listener below, which captures it by reference.
  std::vector<std::string> events;
  hdh->events()->addEventListener(daojuEvents::kOnDaojuClicked,
                                  [&](const qv::QvEvent& e) { events.push_back(e.name); });
  plugin->popupGameOverTip(true, nullptr);
  auto* d = dynamic_cast<uiGameOverNm*>(host->getChildByName("uiGameOverNm"));
  ASSERT_NE(d, nullptr);
  // No undo copy: the purchase opens over the dialog, which stays.
  d->onDaojuTapped(kvq::ITEMID_HM, 0);
  // The item id reaches the scene unchanged, written out in decimal.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"runout 101001002"}));
  EXPECT_NE(host->getChildByName("uiGameOverNm"), nullptr);
  // Delete copies: the dialog goes and the scene's delete button starts its use.
  tap(centre(d->daojus()[1]));
  EXPECT_EQ(host->getChildByName("uiGameOverNm"), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"ONDAOJUCLICKED"}));
  EXPECT_TRUE(hdh->inUseMode());
  // Ends the use of the delete button before the next dialog opens.
  hdh->onCancel();

  // Replay: the dialog goes first, then the scene restarts.
  plugin->popupGameOverTip(true, nullptr);
  d = dynamic_cast<uiGameOverNm*>(host->getChildByName("uiGameOverNm"));
  d->onReplayTapped();
  // The list still begins with the earlier "runout" entry, so only the last one is compared.
  EXPECT_EQ(host->calls.back(), "replay gameover_replay");
}

TEST_F(PluginOnGameOverTest, TheDialogStandsOverTheBoardAndTakesItsTouches) {
  int boardTouches = 0;
  // The button covers the whole window, so a touch the dialog lets through at either tap point
  // would be counted.
  auto board = qv::ui::newButtonForSize(director().getWinSize(), [&](auto*, auto, const std::any&) { ++boardTouches; });
  qv::ui::addTo(board, host.get());
  board->setLocalZOrder(10);  // the scene's board and heads-up stand above 0
  plugin->popupGameOverTip(true, nullptr);
  auto* d = host->getChildByName("uiGameOverNm");
  ASSERT_NE(d, nullptr);
  EXPECT_GT(d->getLocalZOrder(), 10);
  tap({360, 100});
  tap({360, 1200});
  EXPECT_EQ(boardTouches, 0);
  d->removeFromParent();
  // The control for the two taps above: at the same point, with the dialog gone, the board does
  // get the touch.
  tap({360, 100});
  EXPECT_EQ(boardTouches, 1);
}

}  // namespace
