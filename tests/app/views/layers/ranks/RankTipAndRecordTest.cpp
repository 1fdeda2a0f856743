// The live rank label bound to a stand-in game scene, and the player's
// achievement record dialog.
#include <gtest/gtest.h>

#include "RanksWorld.h"
#include "app/components/GameObject.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mUserStat.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiMyAchievement.h"
#include "app/views/plugins/pluginRankTip.h"
#include "engine/Director.h"
#include "engine/ui/RichText.h"

namespace {

using nlohmann::json;

// A game scene as the plug-in sees it.
class TipHost : public GameObject, public RankTipHost {
 public:
  explicit TipHost(int mode) : mode_(mode) {}
  int rankTipGamemode() const override { return mode_; }
  // Builds the configuration id from the mode, so mode 2 looks up 101004002.
  std::shared_ptr<const GuankaiosConf> rankTipConf() const override {
    return ConfigManager::getInstance().getGuankaConfById(101004000 + mode_);
  }
  std::string getGameType() const override { return kvq::GAMETYPE_NORMAL; }
  // Only counts the calls, so a test can see how many scores the plug-in found worth reporting.
  void reportGameScore() override { ++reports; }
  int reports = 0;

 private:
  int mode_;
};

class RankTipAndRecordTest : public rankstest::RanksWorld {
 protected:
  std::shared_ptr<engine::ui::RichText> newLabel() {
    return engine::ui::RichText::create("", engine::ui::RichText::Style{kvq::FONT_LANTY, 22});
  }
  // The plug-in holds a plain pointer to the host, and the host owns the plug-in. The pointer
  // returned is therefore borrowed and must not be used after removeComponent.
  pluginRankTip* bind(TipHost& host) {
    return static_cast<pluginRankTip*>(host.addComponent(std::make_shared<pluginRankTip>(&host)));
  }
};

TEST_F(RankTipAndRecordTest, TheTutorialRefusesTheLabelAndReportsNothing) {
  TipHost host(kvq::GAMEMODE_XINXIU);
  auto* tip = bind(host);
  auto label = newLabel();
  host.call("setRankTipLabel", label);
  EXPECT_FALSE(tip->supported());
  // A refused label also turns the later refresh into nothing: the score of 500 is neither
  // reported nor followed by a question for the rank.
  host.call("refreshRankTipLabel", 500LL);
  EXPECT_EQ(host.reports, 0);
  EXPECT_TRUE(callsOf("getMyLeaderboardRank").empty());
}

TEST_F(RankTipAndRecordTest, BestScoresAreReportedOnceEachAndOnlyBetterRanksShow) {
  logIn();
  TipHost host(2);
  auto* tip = bind(host);
  auto label = newLabel();
  host.call("setRankTipLabel", label);  // through the host, as the game scene calls it
  ASSERT_TRUE(tip->supported());
  ASSERT_EQ(countOf("getMyLeaderboardRank", "huafei_zongbang"), 1) << "an accepted label is refreshed at once";
  answerMyRank("huafei_zongbang", 0, 0);
  EXPECT_EQ(label->getString(), "") << "no rank yet: the label stays empty";

  // 100 is the first best score and 150 beats it, while 80 is below the best and is skipped, which
  // makes two reports out of three calls.
  for (long long s : {100LL, 80LL, 150LL}) host.call("refreshRankTipLabel", s);
  EXPECT_EQ(host.reports, 2);

  struct Step {
    long long rank;
    const char* shown;
  };
  // Rank 12 is shown first, 15 is worse and leaves the text at 12, and 9 is better and replaces
  // it.
  for (const Step& step :
       {Step{12, "小主当前排名：12名"}, Step{15, "小主当前排名：12名"}, Step{9, "小主当前排名：9名"}}) {
    // The event names another board on purpose: the plug-in asks for its own rank again whichever
    // board was reported, and that request is the one answered next.
    uifunc::dispatchEvent(kvq::EVT_REPORT_SCORE_SUCC, "some_other_board");
    answerMyRank("huafei_zongbang", step.rank, 100);
    EXPECT_EQ(label->getString(), step.shown) << step.rank;
  }
  EXPECT_TRUE(label->isRevealing());

  // After unbinding a late answer finds no label.
  uifunc::dispatchEvent(kvq::EVT_REPORT_SCORE_SUCC, "huafei_zongbang");
  // The plug-in is removed while its request is still open. The answer of rank 1 would beat 9, so
  // an unchanged label proves that it was not written to.
  host.removeComponent(pluginRankTip::kName);
  answerMyRank("huafei_zongbang", 1, 100);
  EXPECT_EQ(label->getString(), "小主当前排名：9名");
  const std::size_t asked = callsOf("getMyLeaderboardRank").size();
  uifunc::dispatchEvent(kvq::EVT_REPORT_SCORE_SUCC, "huafei_zongbang");
  EXPECT_EQ(callsOf("getMyLeaderboardRank").size(), asked) << "no listener after unbind";
}

TEST_F(RankTipAndRecordTest, AchievementRecordShowsEachModesBoardsMedalsAndGold) {
  // The records are stored before the dialog is created so that it has them to show. Rank 1 and
  // rank 11 are chosen to give two different medals.
  mUserStat::statRank("huafei_zongbang", 1, 5000);
  mUserStat::statRank("wk_skill_huafei", 11, 700);
  auto record = uiMyAchievement::create();
  qv::ui::addToCenter(record, director().getRunningScene());
  tick(0.f);
  shoot("my_achievement");
  EXPECT_EQ(textOf(record.get(), "lblNickname"), "匿名用户");
  EXPECT_EQ(textOf(record.get(), "lblTitle"), "我的成就");

  std::vector<int> modes;
  // Each cell carries its mode as its tag, which lets the order be checked without reading texts.
  for (auto* cell : findAll(record.get(), "cell")) modes.push_back(cell->getTag());
  EXPECT_EQ(modes, (std::vector<int>{2, 0, 9, 12})) << "by order, no tutorial";
  auto cells = findAll(record.get(), "cell");
  auto lines = findAll(cells[0], "ndBoardLine");
  ASSERT_EQ(lines.size(), 3u);
  // The column grows upward, so the first board line is the last in the tree.
  EXPECT_EQ(textOf(lines[2], "lblBest"), "总榜历史最高：1名");
  EXPECT_EQ(std::any_cast<std::string>(findIn(lines[2], "sprMedal")->userObject()), "jinpai");
  EXPECT_EQ(textOf(lines[0], "lblBest"), "技巧历史最高：11名");
  EXPECT_EQ(std::any_cast<std::string>(findIn(lines[0], "sprMedal")->userObject()), "jiangpai");
  // The last cell is mode 12, which has a single board. Nothing was recorded for it, so its best
  // rank and its gold both show as 0.
  EXPECT_EQ(findAll(cells[3], "ndBoardLine").size(), 1u);
  EXPECT_EQ(textOf(cells[3], "lblBest"), "变态历史最高：0名");
  EXPECT_EQ(textOf(cells[3], "lblGold"), "小主累计获得奖励：0元宝");

  tap(findIn(record.get(), "panel"));
  EXPECT_NE(record->getParent(), nullptr) << "a touch on the panel keeps it";
  auto* mask = findIn(record.get(), "mask");
  // The point is 10 units inside the mask's corner, turned into world coordinates because the
  // dispatcher works in those. It lies on the mask but outside the panel.
  const engine::Vec2 corner = mask->convertToWorldSpace({10, 10});
  // Began and ended carry the same touch id, 3, so that they count as one touch. The step after
  // them lets the dialog leave the scene before its parent is checked.
  director().getEventDispatcher().handleTouchBegan(3, corner);
  director().getEventDispatcher().handleTouchEnded(3, corner);
  tick(0.f);
  EXPECT_EQ(record->getParent(), nullptr) << "a touch outside closes it";
}

}  // namespace
