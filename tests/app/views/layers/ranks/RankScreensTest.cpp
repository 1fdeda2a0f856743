// The leaderboard chooser, summary and detail entered headless with the fake
// service: loading, ready and error cells, the detail's waits (with their
// time limit), rows and back road, and the account panel's two faces.
#include <gtest/gtest.h>

#include "RanksWorld.h"
#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mRankData.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiRankDetail.h"
#include "app/views/layers/uiRankSelect.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/scenes/meta/sRankSummary.h"
#include "engine/Director.h"
#include "engine/Platform.h"

namespace {

using mRankDetail::State;
using nlohmann::json;

// A main scene to go back to.
class sRanksTestMain : public QVView {};

}  // namespace

// Lets the app create this view by name, which the way-back test needs when it stores
// "sRanksTestMain" as the main scene. The registration stands at file scope, between the two
// unnamed namespace blocks.
QV_REGISTER_VIEW(sRanksTestMain)

namespace {

// Each row carries a case for the detail's list. The ranks jump from 2 to 4, so a title taken from
// the row index would show. The second nickname has 12 characters and must be cut, and the third
// holds markup that must appear as plain text. The row of "me" is the one expected to be
// highlighted.
json rows3() {
  return json::array({{{"rank", 1}, {"nickname", "甲"}, {"score", 4096}, {"userId", "you"}},
                      {{"rank", 2}, {"nickname", "一二三四五六七八九十壹贰"}, {"score", 3000}, {"userId", "me"}},
                      {{"rank", 4}, {"nickname", "<div fontcolor=#ff0000>x</div>"}, {"score", 9}, {"userId", "him"}}});
}

class RankScreensTest : public rankstest::RanksWorld {
 protected:
  // Enters the scene by its registered name with the game type as its only option, and returns
  // null if it is not the running scene afterwards.
  sRankSummary* enterSummary(const char* gameType) {
    app->enterSceneWithOptionsDirectly("sRankSummary", json{{"gameType", gameType}});
    settle();
    return running<sRankSummary>();
  }
  // Finds the first direct child of the running scene that is a T, or null if there is no scene or
  // no such child. The pointer is borrowed and goes stale when the scene is replaced.
  template <class T>
  T* running() {
    auto* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren()) {
      if (auto* v = dynamic_cast<T*>(c.get())) return v;
    }
    return nullptr;
  }
  // Ask for the cell anew after each change of state: the summary rebuilds its cells, so a pointer
  // kept from before may no longer be the one on screen.
  engine::ui::TableViewCell* cell(sRankSummary* s, long idx) { return s->list()->cellAtIndex(idx); }
  // With a report callback the detail waits for the report event before it fetches; without one it
  // goes for the board straight away. The shared pointer keeps the detail alive after onBack has
  // taken it off the scene, so its state and listeners can still be checked.
  std::shared_ptr<uiRankDetail> openDetail(const char* gameType, int mode, std::function<void()> report = {}) {
    auto detail = uiRankDetail::create(gameType, mode, std::move(report));
    qv::ui::addToCenter(detail, director().getRunningScene());
    tick(0.f);
    return detail;
  }
};

TEST_F(RankScreensTest, ChooserShowsTheFiveBoardsInOrderAndHandsOverTheTouchedEntry) {
  auto chooser = uiRankSelect::create(jxUtils::getRankSelectConfig());
  json chosen;
  int quits = 0;
  chooser->setOnRankSelectedCallback([&](const json& item) { chosen = item; });
  chooser->setOnQuitCallback([&] { ++quits; });
  qv::ui::addToCenter(chooser, director().getRunningScene());
  tick(0.f);
  shoot("rank_select");

  std::vector<std::string> ids;
  for (const auto& c : chooser->list()->usedCells()) ids.push_back(c->getName());
  EXPECT_EQ(ids, (std::vector<std::string>{"rankNormalWk", "rankSkillWk", "rankNm", "rankPr", "rankLg"}));
  for (const auto& c : chooser->list()->usedCells()) {
    const bool weekly = c->getName() == "rankNormalWk" || c->getName() == "rankSkillWk";
    // The particle effect marks the two weekly boards, and the comparison also fails if another
    // entry has one.
    EXPECT_EQ(findIn(c.get(), "particle") != nullptr, weekly) << c->getName();
  }
  // Index 2 is the third entry, rankNm, whose item carries the normal game type.
  tap(chooser->list()->cellAtIndex(2));
  EXPECT_EQ(chosen.value("gameType", ""), kvq::GAMETYPE_NORMAL);
  EXPECT_NE(chooser->getParent(), nullptr) << "the chooser stays open";

  tap(findIn(chooser.get(), "btnBack"));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(chooser->getParent(), nullptr);
}

TEST_F(RankScreensTest, SummaryCellsLoadThenTurnReadyOrFailedAndUnlockOnce) {
  logIn();
  auto* summary = enterSummary(kvq::GAMETYPE_NORMAL);
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->entries().size(), 3u);
  EXPECT_EQ(summary->entries()[0].gamemode, 2) << "by order";
  for (long i = 0; i < 3; ++i) {
    ASSERT_NE(cell(summary, i), nullptr);
    EXPECT_EQ(cell(summary, i)->getName(), "cellLoading");
    EXPECT_NE(findIn(cell(summary, i), "sprRing"), nullptr);
  }
  EXPECT_EQ(textOf(cell(summary, 0), "lblName"), "榜huafei");
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 1);
  shoot("rank_summary_loading");

  tap(cell(summary, 0));
  EXPECT_EQ(summary->getChildByName("uiRankDetail"), nullptr) << "a loading board opens nothing";

  // The mode must still be locked here, or the check after the answer would prove nothing. The id
  // is 101004000 plus mode 2.
  ASSERT_FALSE(CurUser->isGuankaUnlocked(101004002));
  // The three answers give one cell each of the outcomes: ranked third, failed with the service's
  // message, and rank 0, which reads as not on the board and without a reward.
  answerBoard("huafei_zongbang", rows3(), 3, 2048);
  failBoard("davuduzi_zongbang", "1", "小主未登录~~");
  answerBoard("huangzi_zongbang", json::array(), 0, 0);
  // The cells are read after a step of zero length, which lets the summary replace the loading
  // cells without letting time pass.
  tick(0.f);
  EXPECT_EQ(cell(summary, 0)->getName(), "cellReady");
  EXPECT_EQ(textOf(cell(summary, 0), "lblRank"), "第3名");
  EXPECT_EQ(textOf(cell(summary, 0), "lblScore"), "2048分");
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004002)) << "a ranked board's mode is the player's";
  EXPECT_EQ(cell(summary, 1)->getName(), "cellError");
  EXPECT_EQ(textOf(cell(summary, 1), "lblError"), "小主未登录~~");
  EXPECT_EQ(textOf(cell(summary, 2), "lblRank"), "未上榜");
  EXPECT_EQ(textOf(cell(summary, 2), "lblScore"), "");
  EXPECT_EQ(textOf(cell(summary, 2), "lblNoReward"), "无奖励");
  EXPECT_EQ(findIn(cell(summary, 0), "lblNoReward"), nullptr);
  shoot("rank_summary_ready");

  // Rebuilding draws the cells again from the cache: no fetch, no write.
  const json before = snapshot();
  for (int i = 0; i < 3; ++i) {
    // The login handler is called directly because it rebuilds the whole list, here with all three
    // outcomes already cached.
    summary->_onUserLogin();
    tick(1.f / 60);
  }
  EXPECT_EQ(textOf(cell(summary, 0), "lblRank"), "第3名");
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 1);
  EXPECT_EQ(snapshot(), before);

  // A fetched cell opens its detail at once from the cache.
  tap(cell(summary, 0));
  auto* detail = dynamic_cast<uiRankDetail*>(summary->getChildByName("uiRankDetail"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->state(), State::Shown);
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 1);
  shoot("rank_detail");
}

TEST_F(RankScreensTest, LoggedOutCellsSayNotLoggedInAndTheRetryRebuildsTheScreen) {
  auto* summary = enterSummary(kvq::GAMETYPE_NORMAL);
  ASSERT_NE(summary, nullptr);
  // The answer does carry rank 3 and 2048, yet without a login neither may show and the mode must
  // stay locked.
  answerBoard("huafei_zongbang", rows3(), 3, 2048);
  tick(0.f);
  EXPECT_EQ(textOf(cell(summary, 0), "lblRank"), "未登录");
  EXPECT_EQ(textOf(cell(summary, 0), "lblScore"), "");
  EXPECT_FALSE(CurUser->isGuankaUnlocked(101004002));
  EXPECT_EQ(textOf(summary, "lblRetry"), "刷新排行榜失败，请重试");
  EXPECT_NE(find("btnRetry"), nullptr);
  EXPECT_EQ(find("btnNickname"), nullptr);
  shoot("rank_summary_logged_out");

  tap(find("btnRetry"));
  ASSERT_EQ(callsOf("login").size(), 1u);
  // No board is answered again after this. The rebuild draws the answer cached while logged out,
  // which now shows its rank and unlocks the mode.
  answerLogin();
  ASSERT_TRUE(CurUser->isLoggedIn());
  EXPECT_NE(find("btnNickname"), nullptr) << "rebuilt after the login";
  EXPECT_EQ(find("btnRetry"), nullptr);
  EXPECT_EQ(textOf(cell(summary, 0), "lblRank"), "第3名") << "the cached board, now logged in";
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004002));

  tap(find("btnNickname"));
  ASSERT_EQ(callsOf("setNickname").size(), 1u);
  answerNickname("新名");
  EXPECT_EQ(CurUser->getNickname().value_or(""), "新名");
  EXPECT_NE(find("btnNickname"), nullptr);
}

TEST_F(RankScreensTest, TheDesktopSimulatorAnswersInsideTheFetchAndTheCellsAreReadyAtOnce) {
  // Both resets must come before the summary is entered, since entering starts the fetches. The
  // simulator then answers before the fetch call returns, so the screen has to cope with an answer
  // that arrives while it is still being built, and no loading cell is ever seen.
  engine::platform::reset();
  quenlo::resetForTests();
  auto* summary = enterSummary(kvq::GAMETYPE_NORMAL);
  ASSERT_NE(summary, nullptr);
  for (long i = 0; i < 3; ++i) {
    ASSERT_NE(cell(summary, i), nullptr);
    EXPECT_EQ(cell(summary, i)->getName(), "cellReady") << i;
  }
  EXPECT_EQ(textOf(cell(summary, 0), "lblRank"), "未登录");
  auto detail = openDetail(kvq::GAMETYPE_NORMAL, 2);
  EXPECT_EQ(detail->state(), State::Shown);
  EXPECT_EQ(callsOf("getLeaderboard").size(), 0u) << "the simulator answered, not the phone SDK";
}

TEST_F(RankScreensTest, SummaryOfPrincessOrUnknownTypeAndTheWayBack) {
  auto* pr = enterSummary(kvq::GAMETYPE_PRINCESS);
  ASSERT_NE(pr, nullptr);
  ASSERT_EQ(pr->entries().size(), 1u);
  EXPECT_EQ(pr->entries()[0].rankId, "princess_moshen");

  // An unknown game type gives an empty list, not a failed entry, and the back and help buttons
  // must still be there so the player is not stuck.
  auto* none = enterSummary("GAMEATYPE_NOTHING");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->entries().empty());
  EXPECT_NE(find("btnBack"), nullptr);
  EXPECT_NE(find("btnHelp"), nullptr);
  tap(find("btnHelp"));  // no help dialog in this build: nothing happens

  GlobalSwitch::setMem("WhichMain", "sNoSuchScene");
  tap(find("btnBack"));
  settle();
  // Comparing with the earlier pointer shows that the very same view is still running, not a new
  // summary.
  EXPECT_EQ(running<sRankSummary>(), none) << "an unknown main scene is logged";

  GlobalSwitch::setMem("WhichMain", "sRanksTestMain");
  tap(find("btnBack"));
  settle();
  EXPECT_NE(running<sRanksTestMain>(), nullptr);
}

TEST_F(RankScreensTest, DetailFromAGameReportsFirstThenFetchesAfterTheReportEvent) {
  logIn();
  // An old copy in the cache, which the report must replace.
  mRankData::getInstance().getData("huafei_zongbang");
  // Caches an empty board. If the detail took it from the cache, it would end up Empty with no
  // second fetch, which the counts below would show.
  answerBoard("huafei_zongbang", json::array(), 0, 0);
  ASSERT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 1);

  int reports = 0;
  auto detail = openDetail(kvq::GAMETYPE_NORMAL, 2, [&] { ++reports; });
  EXPECT_EQ(detail->state(), State::Waiting);
  EXPECT_EQ(textOf(detail.get(), "lblStatus"), mRankDetail::kWaitingText);
  // The report is not sent while the detail opens but a moment later, so the waiting text is
  // already up when it goes out.
  EXPECT_EQ(reports, 0);
  tick(0.1f, 2);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 1) << "no fetch before the report is confirmed";

  // The event makes the detail drop the cached board and fetch it, taking the count from 1 to 2.
  // It stays Waiting until that fetch is answered.
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_GLOBAL, 2);
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 2) << "the cached copy was dropped";
  EXPECT_EQ(detail->state(), State::Waiting);
  answerBoard("huafei_zongbang", rows3(), 2, 3000);
  EXPECT_EQ(detail->state(), State::Shown);
  EXPECT_EQ(findIn(detail.get(), "lblStatus"), nullptr);
  EXPECT_EQ(textOf(detail.get(), "lblMyRank"), "2");
  EXPECT_EQ(textOf(detail.get(), "lblMyScore"), "3000");

  // Another report event of the type: dropped and fetched again.
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_GLOBAL, 0);
  // The event carried 0 while this detail shows mode 2, and still it fetched again: the match is
  // on the game type's event, not on the mode sent with it.
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 3);
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_LENGGONG, 2);
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 3) << "another type's event is not ours";
}

TEST_F(RankScreensTest, AWaitWithoutAnAnswerEndsInTheFailureTextAndBackStillWorks) {
  // An empty lambda is still a callable report, so the detail waits for a confirmation. Passing no
  // callback at all would make it fetch at once.
  auto detail = openDetail(kvq::GAMETYPE_NORMAL, 2, [] {});  // a report the service never confirms
  // After 14 s it still waits and after 16 s it has failed, so the time limit lies between the
  // two.
  tick(1.f, 14);
  EXPECT_EQ(detail->state(), State::Waiting);
  tick(1.f, 2);
  EXPECT_EQ(detail->state(), State::Failed);
  EXPECT_EQ(textOf(detail.get(), "lblStatus"), mRankDetail::kFailedText);

  int quits = 0;
  detail->component<components::Event>()->addEventListener("quit", [&](const qv::QvEvent&) { ++quits; });
  auto* back = findIn(detail.get(), "btnBack");
  tap(back);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(detail->getParent(), nullptr);
  EXPECT_EQ(detail->component<pluginEvent>()->registrationCount(), 0u) << "its listeners left with it";
  uifunc::dispatchEvent(kvq::EVT_REPORTSCORE_GLOBAL, 2);  // a late confirmation finds nobody
  // The count is zero because the board was never asked for: the report was not confirmed while
  // the detail was open, and the late event found no listener.
  EXPECT_EQ(countOf("getLeaderboard", "huafei_zongbang"), 0);
  detail->onBack();
  EXPECT_EQ(quits, 1) << "quit goes out once";

  // A fetch that never answers times out the same way; a late answer still shows.
  auto second = openDetail(kvq::GAMETYPE_NORMAL, 0);
  EXPECT_EQ(second->state(), State::Waiting);
  tick(1.f, 16);
  EXPECT_EQ(second->state(), State::Failed);
  // The time limit changes the state but leaves the detail listening, so an answer after it still
  // turns Failed into Shown.
  answerBoard("davuduzi_zongbang", rows3(), 1, 4096);
  EXPECT_EQ(second->state(), State::Shown);
  second->onBack();
  EXPECT_EQ(second->component<pluginEvent>()->registrationCount(), 0u) << "no listener on the cache outlives it";
}

TEST_F(RankScreensTest, DetailRowsTitlesHighlightAndPlainNicknames) {
  logIn();
  auto detail = openDetail(kvq::GAMETYPE_NORMAL, 2);
  answerBoard("huafei_zongbang", rows3(), 2, 3000);
  auto* table = dynamic_cast<engine::ui::TableView*>(findIn(detail.get(), "tblRank"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->usedCells().size(), 3u);
  auto* first = table->cellAtIndex(0);
  auto* own = table->cellAtIndex(1);
  // The third row has index 2 but rank 4. Its title must be the number 4, which shows that titles
  // follow the rank and not the position.
  auto* fourth = table->cellAtIndex(2);
  EXPECT_EQ(textOf(first, "lblRankTitle"), "女皇");
  // This red belongs to the title of the first rank. The same row's nickname stays brown below,
  // because it is not the player's own row.
  EXPECT_EQ(dynamic_cast<engine::Label*>(findIn(first, "lblRankTitle"))->getTextColor(),
            (engine::Color4B{0xAF, 0x36, 0x34, 255}));
  EXPECT_EQ(textOf(own, "lblRankTitle"), "皇后");
  EXPECT_EQ(textOf(fourth, "lblRankTitle"), "4");
  // Names longer than the limit keep nine characters and gain "...". The count is in characters,
  // not bytes, as the Chinese name and the markup one are both cut after nine.
  EXPECT_EQ(textOf(own, "lblNickname"), "一二三四五六七八九...");
  EXPECT_EQ(textOf(fourth, "lblNickname"), "<div font...");
  const engine::Color4B red{0xAF, 0x36, 0x34, 255}, brown{0x68, 0x40, 0x2A, 255};
  EXPECT_EQ(dynamic_cast<engine::Label*>(findIn(own, "lblNickname"))->getTextColor(), red);
  EXPECT_EQ(dynamic_cast<engine::Label*>(findIn(own, "lblScore"))->getTextColor(), red);
  EXPECT_EQ(dynamic_cast<engine::Label*>(findIn(first, "lblNickname"))->getTextColor(), brown);
  EXPECT_NE(findIn(detail.get(), "ndMyRank"), nullptr);
  EXPECT_EQ(textOf(detail.get(), "lblKind"), "总榜");
  EXPECT_EQ(textOf(detail.get(), "lblTitle"), "榜huafei");
}

TEST_F(RankScreensTest, BadAnswersShowSafelyAndEmptyOrMissingBoardsHaveTheirTexts) {
  logIn();
  auto empty = openDetail(kvq::GAMETYPE_NORMAL, 2);
  answerBoard("huafei_zongbang", json::array(), 0, 0);
  // A board that was answered without rows is Empty and has its own node, apart from Failed, which
  // stands for a board that could not be had.
  EXPECT_EQ(empty->state(), State::Empty);
  EXPECT_NE(findIn(empty.get(), "ndEmpty"), nullptr);
  EXPECT_EQ(findIn(empty.get(), "ndMyRank"), nullptr);
  shoot("rank_detail_empty");
  empty->onBack();

  // Rows with missing or odd fields, a negative and a huge rank.
  auto odd = openDetail(kvq::GAMETYPE_NORMAL, 0);
  answerBoard("davuduzi_zongbang",
              json::array({json::object(),
                           {{"rank", -3}, {"nickname", 5}},
                           {{"rank", 9000000000000LL}, {"score", "x"}},
                           {{"nickname", "\u0007\nz"}}}),
              -7, 12);
  EXPECT_EQ(odd->state(), State::Shown);
  // The player's own rank of -7 is raised to 0 for display.
  EXPECT_EQ(textOf(odd.get(), "lblMyRank"), "0");
  auto* table = dynamic_cast<engine::ui::TableView*>(findIn(odd.get(), "tblRank"));
  ASSERT_NE(table, nullptr);
  // A row without a rank gets a dash in place of a title.
  EXPECT_EQ(textOf(table->cellAtIndex(0), "lblRankTitle"), "-");
  // The rank is far above the 32-bit range, so it has to stay a 64-bit value all the way to the
  // label.
  EXPECT_EQ(textOf(table->cellAtIndex(2), "lblRankTitle"), "9000000000000");
  // The control character and the line break each become a space, which leaves two spaces before
  // the z and keeps the name on one line.
  EXPECT_EQ(textOf(table->cellAtIndex(3), "lblNickname"), "  z");
  odd->onBack();

  // The cold-palace board of a mode without one: the failure text, no fetch.
  const std::size_t before = callsOf("getLeaderboard").size();
  auto missing = openDetail(kvq::GAMETYPE_LENGGONG, 9);
  // The failure is there without waiting for the time limit, since there is no board to ask for.
  EXPECT_EQ(missing->state(), State::Failed);
  EXPECT_EQ(callsOf("getLeaderboard").size(), before);
  missing->onBack();
  auto noRow = openDetail(kvq::GAMETYPE_NORMAL, 5);
  EXPECT_EQ(noRow->state(), State::Failed);

  // A failed fetch shows its text, and the failure stays cached.
  auto failed = openDetail(kvq::GAMETYPE_WEEKY_NORMAL, 2);
  failBoard("wk_huafei", "7", "boom");
  EXPECT_EQ(failed->state(), State::Failed);
  failed->onBack();
  auto again = openDetail(kvq::GAMETYPE_WEEKY_NORMAL, 2);
  EXPECT_EQ(again->state(), State::Failed);
  EXPECT_EQ(countOf("getLeaderboard", "wk_huafei"), 1);
}

}  // namespace
