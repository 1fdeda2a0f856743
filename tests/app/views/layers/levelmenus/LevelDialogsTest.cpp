// The in-level dialogs off screen, over a running scene with a real player:
// what they build, their pop-in, their taps and their ways out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/gameHelpTexts.h"
#include "app/utilities/AudioHelper.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/DialogWorld.h"
#include "app/views/layers/uiEndingInfo.h"
#include "app/views/layers/uiGameHelp.h"
#include "app/views/layers/uiGodKillerHelp.h"
#include "app/views/layers/uiKillGodTip.h"
#include "app/views/layers/uiLevelMenu.h"
#include "app/views/layers/uiLotteryOnReplay.h"
#include "app/views/layers/uiLotteryPicked.h"
#include "app/views/layers/uiReplayConfirm.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

using nlohmann::json;

// Opens each dialog by itself over a scene, with no game behind it, and steps time by hand to
// catch the moments before, during and after its animations. The usual path is to open or show the
// dialog, tick past its delays, tap a point, then look at whether it still has a parent and which
// callbacks or events were counted. What a running level would supply, such as the lottery's board
// keys, is passed in by the test.
class LevelDialogsTest : public dialogtest::DialogWorld {
 protected:
  // Builds the dialog from the forwarded arguments, centres it on the scene and gives it one empty
  // frame, so no animation time has passed yet. The returned pointer keeps the dialog alive after
  // it leaves the scene, which lets tests query it afterwards.
  template <class T, class... A>
  std::shared_ptr<T> open(A&&... args) {
    auto d = QVView::make<T>(std::forward<A>(args)...);
    qv::ui::addToCenter(d, scene_);
    tick(0.f);
    return d;
  }
  static bool onScene(const std::shared_ptr<engine::Node>& n) { return n->getParent() != nullptr; }
  const engine::Vec2 corner{20, 20};  // outside every panel
};

TEST_F(LevelDialogsTest, TheMenuSwallowsOutsideTapsDuringItsPopInAndClosesOnThemAfter) {
  auto menu = open<uiLevelMenu>();
  for (const char* name : {"btnBack", "btnReplay", "btnRank", "btnMusic", "btnEffect"})
    EXPECT_NE(menu->button(name), nullptr) << name;
  EXPECT_NE(menu->findDescendantByName("roofStrip"), nullptr);
  EXPECT_FLOAT_EQ(menu->content()->getContentSize().width, 400.f);
  // The early tap falls at 0.1 s and the pop-in is over by 0.4 s. The menu is then open at full
  // scale, so that tap was dropped, not kept for later.
  tick(0.1f);
  tap(corner);
  tick(0.1f);
  EXPECT_TRUE(onScene(menu)) << "a tap during the pop-in does nothing";
  tick(0.2f);
  EXPECT_TRUE(menu->isPoppedIn());
  EXPECT_EQ(menu->dimmer()->getOpacity(), uiPopDialog::kDimAlpha);
  EXPECT_FLOAT_EQ(menu->content()->getScale(), 1.f);
  tap(corner);
  // Closing takes time too: the menu is still there 0.1 s after the tap and gone at 0.3 s.
  tick(0.1f);
  EXPECT_TRUE(onScene(menu)) << "the closing animation runs first";
  tick(0.2f);
  EXPECT_FALSE(onScene(menu));
}

TEST_F(LevelDialogsTest, TheMenuButtonsRunTheirActionsAndADismissalActionReplacesClosing) {
  auto menu = open<uiLevelMenu>();
  int back = 0, replay = 0, rank = 0, dismissed = 0;
  menu->setCbOnBack([&] { ++back; });
  menu->setCbOnReplay([&] { ++replay; });
  menu->setCbOnDismiss([&] { ++dismissed; });
  tick(0.4f);
  tap(centre(menu->button("btnBack")));
  tap(centre(menu->button("btnReplay")));
  tap(centre(menu->button("btnRank")));  // unset: nothing
  EXPECT_EQ(back, 1);
  EXPECT_EQ(replay, 1);
  EXPECT_EQ(rank, 0);
  tap(corner);
  // Longer than the 0.3 s in which a menu without this callback is gone, so still being on the
  // scene means that closing was replaced and not merely delayed.
  tick(0.5f);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(onScene(menu));
  menu->setCbOnRank([&] { ++rank; });
  tap(centre(menu->button("btnRank")));
  EXPECT_EQ(rank, 1);
}

TEST_F(LevelDialogsTest, TheSwitchesStoreTheirSettingAndSwitchTheAudio) {
  AudioHelper::init();
  // A track has to be playing before the switch is used, so that its name can be compared once the
  // music is off and on again.
  AudioHelper::playMusic("music/bgm_davuduzi.ogg");
  auto menu = open<uiLevelMenu>();
  tick(0.4f);
  EXPECT_TRUE(menu->button("btnMusic")->isBright()) << "on by default";
  tap(centre(menu->button("btnMusic")));
  EXPECT_FALSE(AudioHelper::musicon());
  EXPECT_FALSE(menu->button("btnMusic")->isBright());
  // Stored, so a new start reads it (the settings store's database copy).
  GlobalSwitch::loadFromDb();
  // The fallback is true, so reading false proves that a stored value was found after the reload.
  EXPECT_FALSE(GlobalSwitch::getBool(uiLevelMenu::kMusicKey, true));
  tap(centre(menu->button("btnMusic")));
  EXPECT_TRUE(AudioHelper::musicon());
  EXPECT_EQ(AudioHelper::lastmusic(), std::optional<std::string>("music/bgm_davuduzi.ogg"));
  tap(centre(menu->button("btnEffect")));
  EXPECT_FALSE(AudioHelper::effecton());
  EXPECT_FALSE(uiLevelMenu::effectOn());
  tap(centre(menu->button("btnEffect")));
  EXPECT_TRUE(AudioHelper::effecton());
}

TEST_F(LevelDialogsTest, TheRestartConfirmationKeepsPlayingOrRestartsWithoutClosingItself) {
  auto confirm = open<uiReplayConfirm>();
  EXPECT_EQ(shown(confirm.get(), uiReplayConfirm::kTitle), 1);
  int restarts = 0;
  confirm->setCbOnReplay([&] { ++restarts; });
  tick(0.4f);
  tap(centre(confirm->btnReplay()));
  // Enough time for a closing animation to finish, so the dialog stayed open by design and its
  // other button can still be tried.
  tick(0.5f);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(onScene(confirm)) << "the host dismisses it";
  tap(centre(confirm->btnHoldon()));
  tick(0.3f);
  EXPECT_FALSE(onScene(confirm));
}

TEST_F(LevelDialogsTest, TheLotteryIsArmedByItsTilesTappableOnlyAfterTheDelayAndDrawsOnce) {
  engine::random::seed(7);
  auto box = open<uiLotteryOnReplay>(0);
  int shows = 0;
  std::vector<uiLotteryOnReplay::Selection> picked;
  box->addEventListener(kvq::EVT_LOTTERYBOX_ONSHOW, [&](const qv::QvEvent&) { ++shows; });
  box->addEventListener(kvq::EVT_LOTTERYBOX_ONSELECT, [&](const qv::QvEvent& e) {
    // The payload is fetched by type and may be null, so it is checked before it is copied.
    if (auto* s = e.data<uiLotteryOnReplay::Selection>()) picked.push_back(*s);
  });
  EXPECT_FALSE(box->box()->isEnabled());
  box->show();
  tick(0.31f);
  EXPECT_EQ(shows, 1);
  // Loading the keys arms the box and starts its 0.6 s delay. The taps that follow come with no
  // time passed and must not start a draw. Both tiles have key 1, which fixes the result whatever
  // the seed.
  box->loadKeys(0, {1, 1});
  tap(corner);
  tap(centre(box->box()));
  tick(0.f);
  EXPECT_EQ(box->card(), nullptr) << "not tappable before 0.6 s";
  tick(0.6f);
  ASSERT_TRUE(box->isTappable());
  ASSERT_NE(box->hint(), nullptr);
  EXPECT_EQ(textOf(box->hint()), uiLotteryOnReplay::kHint);
  tap(corner);
  EXPECT_TRUE(onScene(box)) << "taps outside never close it";
  tap(centre(box->box()));
  // The shakes start at the accepted tap: no card after 0.5 s, a card after 1.1 s in total.
  tick(0.5f);
  EXPECT_EQ(box->card(), nullptr) << "five shakes first";
  tick(0.6f);
  ASSERT_NE(box->card(), nullptr);
  EXPECT_EQ(box->drawnKey(), 1) << "a board of key 1 draws key 1";
  EXPECT_EQ(box->hint(), nullptr);
  EXPECT_EQ(box->card()->cardItemId(), 102000001);
  EXPECT_EQ(textOf(box->card()->findDescendantByName("lblName")),
            uiLotteryPicked::titleText(busfunc::getItemConfByItemid(102000001)->text("name")));
  tick(0.3f);
  tap(centre(box->card()->btnStart()));
  // The second tap on the start button must not send a second selection, or the host would start
  // two games.
  tap(centre(box->card()->btnStart()));
  ASSERT_EQ(picked.size(), 1u) << "one start";
  EXPECT_EQ(picked[0].key, 1);
  // The selection carries the very image node of the card, not a copy, so the pointers are equal.
  EXPECT_EQ(picked[0].image.get(), box->card()->image());
}

TEST_F(LevelDialogsTest, ALotteryThatNoOneArmsArmsItselfSoItAlwaysGoesOn) {
  auto box = open<uiLotteryOnReplay>(4);
  box->show();
  tick(0.31f);
  // Nobody loads keys here, so this wait has to reach the fallback that arms the box.
  tick(uiLotteryOnReplay::kArmFallback);
  EXPECT_TRUE(box->isArmed());
  EXPECT_EQ(box->total(), 9);
  EXPECT_EQ(box->maxkey(), 9) << "an empty board counts the top character as present";
  tick(0.7f);
  EXPECT_TRUE(box->isTappable());
  // Keys that come after arming are ignored: a board of key 2 would otherwise change the maximum
  // of 9.
  box->loadKeys(4, {2});
  EXPECT_EQ(box->maxkey(), 9) << "armed once";
}

TEST_F(LevelDialogsTest, TheEndingShowsItsColumnsAndAnyTapClosesItWithQuit) {
  auto ending = open<uiEndingInfo>(json{{"date", "某年冬至"}, {"story", "一夜大雪$有人说她走了$有人说她成了神"}});
  int quits = 0;
  ending->addEventListener("quit", [&](const qv::QvEvent&) { ++quits; });
  ASSERT_NE(ending->story(), nullptr);
  // The story is cut at each $, so two signs give three columns.
  EXPECT_EQ(ending->story()->findAllByName("column").size(), 3u);
  EXPECT_EQ(shown(ending.get(), "点此关闭"), 1);
  EXPECT_EQ(shown(ending.get(), "某年冬至"), 1);
  // The first piece stands rightmost.
  auto cols = ending->story()->getChildren();
  // The last child holds the first piece, so the columns are stored in reverse reading order.
  EXPECT_EQ(textOf(cols.back().get()), "一夜大雪");
  tap(centre(ending->panel()));
  EXPECT_EQ(quits, 1);
  // No tick since the tap: unlike the level menu, this dialog leaves the scene at once.
  EXPECT_FALSE(onScene(ending));
  // A row without fields still opens and closes.
  auto bare = open<uiEndingInfo>(json("no row"));
  tap(corner);
  EXPECT_FALSE(onScene(bare));
}

TEST_F(LevelDialogsTest, TheHelpFitsShortTextsScrollsLongOnesAndClosesOnATap) {
  auto godness = uiGameHelp::create("godness");
  qv::ui::addToCenter(godness, scene_);
  tick(0.f);
  EXPECT_EQ(godness->scroll(), nullptr);
  EXPECT_EQ(godness->arrow(), nullptr);
  EXPECT_EQ(shown(godness.get(), "宫廷指南"), 1);
  EXPECT_EQ(godness->text()->getChildrenCount(), 4u);
  tap(centre(godness->findDescendantByName("title")));
  EXPECT_FALSE(onScene(godness)) << "a tap on the title closes it";

  auto rank = uiGameHelp::create("rank");
  // show() puts the help on the scene by itself, so the centring used for the one above is not
  // needed.
  rank->show();
  tick(0.f);
  ASSERT_NE(rank->scroll(), nullptr);
  ASSERT_NE(rank->arrow(), nullptr);
  // Opened at its right end: the first line is inside the view.
  auto* first = rank->text()->getChildren().back().get();
  // The line's centre is turned into the scroll view's own coordinates, where an x between 0 and
  // the view's width means that it can be seen without scrolling.
  const engine::Vec2 p = rank->scroll()->convertToNodeSpace(centre(first));
  EXPECT_GT(p.x, 0.f);
  EXPECT_LT(p.x, rank->scroll()->getContentSize().width);
  tap(centre(rank->scroll()));
  EXPECT_TRUE(onScene(rank)) << "the scroll view keeps its touches";
  tap(centre(rank->findDescendantByName("btnBack")));
  EXPECT_FALSE(onScene(rank));

  // A number in place of a name; with 5 the help shows the first of the general texts.
  auto none = uiGameHelp::create(5);
  none->show();
  tick(0.f);
  EXPECT_EQ(shown(none.get(), gameHelpTexts::kGeneral[0]), 1);
  tap(corner);
  EXPECT_FALSE(onScene(none));
}

TEST_F(LevelDialogsTest, AnEmptyHelpLineLeavesTwoSpacings) {
  auto help = uiGameHelp::create(4);
  help->show();
  tick(0.f);
  auto cols = help->text()->getChildren();  // last line first: the empty one is fifth
  ASSERT_EQ(cols.size(), 8u);
  // With eight lines stored last first, index 3 is the fifth line, index 5 the third, and the
  // empty fourth lies between them. The later line stands further left, so the gap runs from its
  // right edge to the left edge of the third: two spacings of 50 make 100.
  const engine::Rect before = cols[3]->getBoundingBox();
  const engine::Rect after = cols[5]->getBoundingBox();
  EXPECT_NEAR(after.origin.x - (before.origin.x + before.size.width), 100.f, 1.f);
}

TEST_F(LevelDialogsTest, TheGodKillerHelpClosesOnATapOnItsText) {
  auto help = open<uiGodKillerHelp>();
  EXPECT_EQ(shown(help.get(), uiGodKillerHelp::kTitle), 1);
  tap(centre(help->findDescendantByName("text")));
  EXPECT_FALSE(onScene(help));
}

TEST_F(LevelDialogsTest, TheKillConfirmationCardTakesTapsOutsideCancelsAndConfirmSendsOnce) {
  auto tip = open<uiKillGodTip>(50);
  int confirms = 0;
  tip->component<components::Event>()->addEventListener("confirm", [&](const qv::QvEvent&) { ++confirms; });
  EXPECT_EQ(tip->message()->getString(), "现在杀神魔可以获得50元宝哦");
  const engine::Size cs = tip->btnHoldon()->getContentSize();
  // The point lies inside the button node's box, at 30% of its height, yet it must count as a tap
  // on the card and neither cancel nor confirm.
  tap(tip->btnHoldon()->convertToWorldSpace({cs.width / 2, cs.height * 0.3f}));  // between the buttons
  EXPECT_TRUE(onScene(tip));
  tap(corner);
  EXPECT_FALSE(onScene(tip));
  EXPECT_EQ(confirms, 0);

  // A fresh dialog, because the first one has already left the scene; it has its own listener and
  // counter.
  auto again = open<uiKillGodTip>(50);
  int sent = 0;
  again->component<components::Event>()->addEventListener("confirm", [&](const qv::QvEvent&) { ++sent; });
  tap(centre(again->layout()->findDescendantByName("btnConfirm")));
  EXPECT_EQ(sent, 1);
  EXPECT_FALSE(onScene(again));
}

}  // namespace
