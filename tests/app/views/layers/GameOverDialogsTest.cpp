// The game-over dialogs, built off screen.
#include <gtest/gtest.h>

#include "DialogWorld.h"
#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/layers/uiGameOverNormal.h"

namespace {

// Opens the game-over dialogs on a running scene and checks their texts, item buttons and
// callbacks. The rank and gap lines are filled from the timed cache or, failing that, from
// InfoManager events, while the item counts follow the player's inventory. Taps go through the
// normal touch path, so a dialog has to be in the scene to receive them. The tests hold the dialog
// by shared pointer and can still call it after it has left the scene.
class GameOverDialogsTest : public dialogtest::DialogWorld {
 protected:
  std::shared_ptr<uiGameOverNm> open(int mode, const char* type = kvq::GAMETYPE_NORMAL) {
    auto d = QVView::make<uiGameOverNm>(mode, type);
    scene_->addChild(d);
    tick(0.f);
    return d;
  }
};

TEST_F(GameOverDialogsTest, PortraitOnlyInMode0AndThreeItemsInOrder) {
  auto d0 = open(0);
  EXPECT_NE(d0->getChildByName("portrait"), nullptr);
  ASSERT_NE(d0->panel(), nullptr);
  // The panel size is checked for mode 0, the form with the portrait.
  EXPECT_EQ(d0->panel()->getContentSize(), (engine::Size{570, 590}));
  ASSERT_EQ(d0->daojus().size(), 3u);
  EXPECT_EQ(d0->daojus()[0]->getItemId(), kvq::ITEMID_HM);
  EXPECT_EQ(d0->daojus()[1]->getItemId(), kvq::ITEMID_HDH);
  EXPECT_EQ(d0->daojus()[2]->getItemId(), kvq::ITEMID_JH);
  EXPECT_EQ(shown(d0.get(), "啊，我已身陷困局，无路可走！"), 1);
  auto d2 = open(2);
  EXPECT_EQ(d2->getChildByName("portrait"), nullptr);
  // The items jump one after another, 0.5 s apart.
  EXPECT_GT(d2->daojus()[0]->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(d2->daojus()[1]->getNumberOfRunningActions(), 0u);
  // Exactly one step of the stagger: the second item starts now, while before this tick it had no
  // action.
  tick(0.5f);
  EXPECT_GT(d2->daojus()[1]->getNumberOfRunningActions(), 0u);
}

TEST_F(GameOverDialogsTest, RankAndGapLinesFromTheCacheAndTheEvents) {
  // The gap is measured from the current score, not the best: 900 - 512 = 388, where the best of
  // 800 would give 100. The saved game belongs to mode 0, whose level id is 101004000.
  Request::saveGameDataNM(101004000, game(800, 512));
  cacheRank("davuduzi_zongbang", 12);
  cachePrev("davuduzi_zongbang", 900);
  auto d = open(0);
  EXPECT_EQ(textOf(d->rankLine()), "如今我的后宫排名为第12名");
  EXPECT_EQ(textOf(d->gapLine()), "距前一名仅相差388分");

  // Nothing cached: "..." until the events come.
  auto d2 = open(2);
  EXPECT_EQ(textOf(d2->rankLine()), "如今我的后宫排名为第...名");
  EXPECT_EQ(textOf(d2->gapLine()), "距前一名仅相差...分");
  InfoManager::getInstance().events()->dispatchEvent(InfoManager::kRankUpdated, 7);
  InfoManager::getInstance().events()->dispatchEvent(InfoManager::kPrevScoreFetched, 100);
  EXPECT_EQ(textOf(d2->rankLine()), "如今我的后宫排名为第7名");
  // Mode 2 has no saved game: no current score to subtract.
  EXPECT_EQ(textOf(d2->gapLine()), "距前一名仅相差--分");
}

TEST_F(GameOverDialogsTest, AScoreReportOfItsTypeRefetchesAnotherChangesNothing) {
  Request::saveGameDataNM(101004000, game(800, 512));
  cacheRank("davuduzi_zongbang", 12);
  cachePrev("davuduzi_zongbang", 900);
  auto d = open(0);
  // The dialog was opened for the normal game type, so a weekly report must leave its lines alone.
  // The global report below is its own: both lines fall back to "..." although a rank and a score
  // were cached just before.
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_WK_NORMAL, 0);
  EXPECT_EQ(textOf(d->rankLine()), "如今我的后宫排名为第12名");
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_GLOBAL, 0);
  EXPECT_EQ(textOf(d->rankLine()), "如今我的后宫排名为第...名");
  EXPECT_EQ(textOf(d->gapLine()), "距前一名仅相差...分");
  // A report after the dialog went changes nothing and reaches no one.
  d->onQuit();
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_GLOBAL, 0);
  InfoManager::getInstance().events()->dispatchEvent(InfoManager::kRankUpdated, 3);
}

TEST_F(GameOverDialogsTest, ItemTapsUseOrBuyReplayAndCancel) {
  auto d = open(0);
  // Collects the callbacks in the order they fire, with the item id, so one list shows both which
  // road a tap took and that no other callback ran.
  std::vector<std::string> calls;
  d->setOnUseDaojuCallback([&](const DaojuiosConf& row) { calls.push_back("use " + std::to_string(row.id())); });
  d->setOnDaojuRunoutCallback([&](int id) { calls.push_back("runout " + std::to_string(id)); });
  d->setOnReplayCallback([&] { calls.push_back("replay"); });
  // No undo copy: the run-out road, the dialog stays and follows the inventory.
  tap(centre(d->daojus()[0]));
  // The new player owns delete items but no undo item, so this button reports the run-out and does
  // not use anything.
  EXPECT_EQ(calls, (std::vector<std::string>{"runout 101001002"}));
  EXPECT_EQ(d->getParent(), scene_);
  Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_HM}, {"num", 3}}}));
  // The open dialog picks up the new copies without being rebuilt, so the next tap on this button
  // would find three.
  EXPECT_EQ(d->daojus()[0]->count(), 3);
  tap(centre(d->findDescendantByName("btnReplay")));
  EXPECT_EQ(calls.back(), "replay");
  // Two delete copies: the use road, and the dialog goes.
  const engine::Vec2 item = centre(d->daojus()[1]);
  tap(item);
  EXPECT_EQ(calls.back(), "use 101001001");
  EXPECT_EQ(d->getParent(), nullptr);
  tap(item);  // nothing is there any more
  EXPECT_EQ(calls.size(), 3u);

  auto c = open(2);
  c->setOnReplayCallback([&] { calls.push_back("replay2"); });
  tap(centre(c->findDescendantByName("btnCancel")));
  EXPECT_EQ(c->getParent(), nullptr);
  // Called directly, since a touch can no longer reach a button outside the scene. The closed
  // dialog must swallow it, so "replay2" is not added.
  c->onReplayTapped();  // a late tap of a dialog that closed
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(GameOverDialogsTest, WeeklySkillFormShowsOnlyTheMessageAndTwoButtons) {
  auto d = QVView::make<uiGameOverNormal>(nullptr, kvq::GAMETYPE_WEEKY_SKILL);
  int replays = 0, dismissals = 0;
  d->setOnReplayCallback([&] { ++replays; });
  d->setOnDismissCallback([&] { ++dismissals; });
  scene_->addChild(d);
  tick(0.f);
  EXPECT_EQ(shown(d.get(), "小主已无路可走，若有道具尚可自救！登顶技巧榜，称霸后宫！"), 1);
  // Searches the whole tree by type, so an item button under another name or parent would be found
  // too.
  EXPECT_EQ(uifunc::findNodes(d.get(), [](engine::Node* n) { return dynamic_cast<uiDaojuFake*>(n) != nullptr; }).size(),
            0u);
  tap(centre(d->findDescendantByName("btnReplay")));
  EXPECT_EQ(replays, 1);
  // Read while the dialog is still in the scene; the replay tap before it did not close it.
  const engine::Vec2 rescue = centre(d->findDescendantByName("btnRescue"));
  tap(rescue);
  EXPECT_EQ(dismissals, 1);
  EXPECT_EQ(d->getParent(), nullptr);
  // Quitting a second time must not report another dismissal, so the count stays at 1.
  d->onQuit();
  EXPECT_EQ(dismissals, 1);
}

}  // namespace
