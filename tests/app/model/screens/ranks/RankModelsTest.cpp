// The leaderboard screens' models: entries of a game type, the summary
// cell's texts and its one unlock, the detail's rows, the live rank label's
// bookkeeping and the achievement record's lines, medals and gold.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mUserStat.h"
#include "app/model/screens/mMyAchievement.h"
#include "app/model/screens/mRankDetail.h"
#include "app/model/screens/mRankSummary.h"
#include "app/model/screens/mRankText.h"
#include "app/model/screens/mRankTip.h"
#include "app/utilities/cloudKV.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Tests the leaderboard models over a small board table built by this helper. Which boards a mode
// has is told by its rank ids, where an empty id means no board of that type, and the summary, the
// detail and the achievement record are all checked against that rule. Records from the server are
// passed in as JSON, including malformed ones, to show which fallback text each model gives. The
// live rank label is tested alone, as a small state machine that keeps the best score and the last
// rank.
json rankRow(int mode, int order, const std::string& word, bool princess = false) {
  json row{{"id", 101013000 + mode}, {"cnName", "榜" + word},         {"gamemode", mode},
           {"order", order},         {"iconNm", "nm_" + word},        {"iconLg", "lg_" + word},
           {"iconPr", "pr_" + word}, {"iconWkNormal", "wkn_" + word}, {"iconWkSkill", "wks_" + word}};
  // All five ids start empty, so a row has just the boards that the branches below fill in.
  for (const char* f : {"rankIdNm", "rankIdLg", "rankIdPr", "rankIdWkNormal", "rankIdWkSkill"}) row[f] = "";
  if (princess) {
    // A princess row gets this one board. Mode 14, the tutorial, takes neither branch and ends up
    // with none, although its icons are set.
    row["rankIdPr"] = "pr_" + word;
  } else if (mode != 14) {
    row["rankIdNm"] = "nm_" + word;
    row["rankIdWkNormal"] = "wkn_" + word;
    row["rankIdWkSkill"] = "wks_" + word;
    if (mode != 9) row["rankIdLg"] = "lg_" + word;
    // Mode 9 keeps its normal and weekly boards; this undoes the skill id set above, and the line
    // before gives it no "lg_" id.
    if (mode == 9) row["rankIdWkSkill"] = "";
  }
  return row;
}

class RankModelsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The rows are out of order on purpose. Sorted by their order field the modes come as 14, 2,
    // 9, 0, 12.
    setTable("client_config/rankData.json",
             json::array({rankRow(0, 3, "davuduzi"), rankRow(2, 1, "huafei"), rankRow(9, 2, "huangzi"),
                          rankRow(12, 5, "moshen", true), rankRow(14, 0, "xinxiu")}));
    cloudKV::getInstance().init();
    registerPlayer();
  }
  void TearDown() override {
    // The cloud map is shared by the process, so it is set up anew on both sides of each test.
    cloudKV::getInstance().init();
    RequestWorld::TearDown();
  }
  static std::vector<int> modesOf(const std::vector<RankSummaryEntry>& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(e.gamemode);
    return out;
  }
};

TEST_F(RankModelsTest, EntriesOfAGameTypeAreTheRowsWithThatBoardByOrder) {
  struct Case {
    const char* gameType;
    std::vector<int> modes;
    const char* firstIcon;
  };
  // Mode 9 is missing where its id is empty, in the weekly skill and "lg_" lists. Mode 14 has the
  // lowest order but no board, so it heads no list. An unknown type matches nothing.
  const Case cases[] = {
      {kvq::GAMETYPE_NORMAL, {2, 9, 0}, "nm_huafei"},    {kvq::GAMETYPE_WEEKY_NORMAL, {2, 9, 0}, "wkn_huafei"},
      {kvq::GAMETYPE_WEEKY_SKILL, {2, 0}, "wks_huafei"}, {kvq::GAMETYPE_LENGGONG, {2, 0}, "lg_huafei"},
      {kvq::GAMETYPE_PRINCESS, {12}, "pr_moshen"},       {"GAMEATYPE_UNKNOWN", {}, ""},
  };
  for (const Case& c : cases) {
    auto entries = mRankSummary::entriesForGameType(c.gameType);
    EXPECT_EQ(modesOf(entries), c.modes) << c.gameType;
    // The unknown type gives an empty list, which has no first entry to look at.
    if (!entries.empty()) {
      EXPECT_EQ(entries[0].icon, c.firstIcon) << c.gameType;
      EXPECT_EQ(entries[0].gameType, c.gameType);
    }
  }
  auto pr = mRankSummary::entriesForGameType(kvq::GAMETYPE_PRINCESS);
  ASSERT_EQ(pr.size(), 1u);
  EXPECT_EQ(pr[0].rankId, "pr_moshen");
  EXPECT_EQ(pr[0].name, "榜moshen");
}

TEST_F(RankModelsTest, CellKindAndReadyTexts) {
  EXPECT_EQ(mRankSummary::cellKind(json{{"isRefreshing", true}}), mRankSummary::CellKind::Loading);
  // A null record, as before the first answer, counts as loading and not as an error.
  EXPECT_EQ(mRankSummary::cellKind(json()), mRankSummary::CellKind::Loading);
  EXPECT_EQ(mRankSummary::cellKind(json{{"isRefreshing", false}, {"hasError", true}}), mRankSummary::CellKind::Error);
  EXPECT_EQ(mRankSummary::cellKind(json{{"isRefreshing", false}, {"hasError", false}}), mRankSummary::CellKind::Ready);

  struct Case {
    json record;
    bool loggedIn;
    const char* rank;
    const char* score;
    bool ranked;
  };
  // Login is looked at first: rank 3 is not shown to a player who is not logged in. Rank 0, a
  // negative rank or none reads as unranked and hides the score. Numbers sent as text are read, a
  // rank beyond 32 bits is kept whole, and 1e300, which fits no 64-bit integer, counts as
  // unranked. A ranked record without a score shows 0.
  const Case cases[] = {
      {{{"myRank", 3}, {"myOriginScore", 2048}}, false, "未登录", "", false},
      {{{"myRank", 0}, {"myOriginScore", 2048}}, true, "未上榜", "", false},
      {{{"myRank", 3}, {"myOriginScore", 2048}}, true, "第3名", "2048分", true},
      {{{"myRank", -4}, {"myOriginScore", 10}}, true, "未上榜", "", false},
      {{{"myRank", "7"}, {"myOriginScore", "12"}}, true, "第7名", "12分", true},
      {{{"myRank", 123456789012LL}}, true, "第123456789012名", "0分", true},
      {{{"myRank", 1e300}, {"myOriginScore", 5}}, true, "未上榜", "", false},
      {json::object(), true, "未上榜", "", false},
  };
  for (const Case& c : cases) {
    auto t = mRankSummary::readyTexts(c.record, c.loggedIn);
    EXPECT_EQ(t.rankText, c.rank) << c.record.dump();
    EXPECT_EQ(t.scoreText, c.score) << c.record.dump();
    EXPECT_EQ(t.ranked, c.ranked) << c.record.dump();
  }
  EXPECT_TRUE(mRankSummary::showsNoReward(kvq::GAMEMODE_HUANGZI));
  EXPECT_FALSE(mRankSummary::showsNoReward(kvq::GAMEMODE_DAVUDUZI));
  EXPECT_EQ(mRankSummary::errorText(json{{"errmsg", "小主未登录~~"}}), "小主未登录~~");
  // A message that is not text is replaced by the fixed failure text.
  EXPECT_EQ(mRankSummary::errorText(json{{"errmsg", 5}}), "获取失败");
}

TEST_F(RankModelsTest, ARankedBoardUnlocksItsModeOnceAndNotWhenAlreadyUnlocked) {
  const int huafei = 101004002;
  // The level must start locked; otherwise the unlock below would have nothing to do and the test
  // would prove nothing.
  ASSERT_FALSE(CurUser->isGuankaUnlocked(huafei));
  mRankSummary::UnlockOnce once;
  RankSummaryEntry entry{"华", "nm_huafei", "nm_huafei", 2, kvq::GAMETYPE_NORMAL, 1};
  EXPECT_TRUE(once.unlockFor(entry));
  EXPECT_TRUE(CurUser->isGuankaUnlocked(huafei));
  // Taken after the one unlock that writes, so the comparisons below catch a write by any later
  // call.
  const json before = snapshot();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(once.unlockFor(entry)) << "a redraw writes nothing";
  EXPECT_EQ(snapshot(), before);

  // Another visit: the level is unlocked already, so still nothing is written.
  mRankSummary::UnlockOnce next;
  // This second object knows nothing of the first unlock, so its refusal must come from the
  // player's own unlocked levels.
  EXPECT_FALSE(next.unlockFor(entry));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RankModelsTest, BoardIdentityOfAModeAndType) {
  auto nm = mRankDetail::boardIdentity(kvq::GAMETYPE_NORMAL, 2);
  ASSERT_TRUE(nm);
  EXPECT_EQ(nm->name, "榜huafei");
  EXPECT_EQ(nm->rankId, "nm_huafei");
  auto lg = mRankDetail::boardIdentity(kvq::GAMETYPE_LENGGONG, 9);
  ASSERT_TRUE(lg);
  // Two kinds of absence differ here: mode 9 has a row but no id for this type, which gives an
  // identity with an empty id, while mode 5 has no row and gives no identity.
  EXPECT_EQ(lg->rankId, "") << "the row has no board of the type";
  EXPECT_FALSE(mRankDetail::boardIdentity(kvq::GAMETYPE_NORMAL, 5)) << "no row for the mode";
  auto odd = mRankDetail::boardIdentity("GAMEATYPE_UNKNOWN", 2);
  ASSERT_TRUE(odd);
  // An unknown type is treated like a type the row has no board for: the identity is there, the id
  // is empty.
  EXPECT_EQ(odd->rankId, "");
}

TEST_F(RankModelsTest, DetailStateOfARecord) {
  using mRankDetail::State;
  EXPECT_EQ(mRankDetail::stateOf(json{{"isRefreshing", true}}), State::Waiting);
  EXPECT_EQ(mRankDetail::stateOf(json{{"isRefreshing", false}, {"hasError", true}}), State::Failed);
  EXPECT_EQ(mRankDetail::stateOf(json{{"isRefreshing", false}, {"hasError", false}, {"items", json::array()}}),
            State::Empty);
  // A record without items is treated like one whose list is empty.
  EXPECT_EQ(mRankDetail::stateOf(json{{"isRefreshing", false}, {"hasError", false}}), State::Empty);
  EXPECT_EQ(mRankDetail::stateOf(json{{"isRefreshing", false}, {"hasError", false}, {"items", {{{"rank", 1}}}}}),
            State::Shown);
}

TEST_F(RankModelsTest, RowTitlesByRank) {
  struct Case {
    long long rank;
    const char* text;
    float size;
    unsigned color;
    bool outline;
  };
  // Ranks 1 to 3 get a title, the larger size and an outline, and just the first is red. From 4 on
  // the number itself is shown, and 0 or less, which is no rank, becomes a dash.
  const Case cases[] = {
      {1, "女皇", 40, mRankDetail::kRed, true},   {2, "皇后", 40, mRankDetail::kBrown, true},
      {3, "贵妃", 40, mRankDetail::kBrown, true}, {4, "4", 30, mRankDetail::kBrown, false},
      {20, "20", 30, mRankDetail::kBrown, false}, {0, "-", 30, mRankDetail::kBrown, false},
      {-3, "-", 30, mRankDetail::kBrown, false},
  };
  for (const Case& c : cases) {
    auto t = mRankDetail::rowTitle(c.rank);
    EXPECT_EQ(t.text, c.text) << c.rank;
    EXPECT_EQ(t.size, c.size) << c.rank;
    EXPECT_EQ(t.color, c.color) << c.rank;
    EXPECT_EQ(t.outline, c.outline) << c.rank;
  }
}

TEST_F(RankModelsTest, NicknamesAreCutByCharacterAndShownAsPlainText) {
  struct Case {
    json nickname;
    const char* shown;
  };
  // The limit is nine characters: nine stay as they are, ten become nine and three dots.
  // Characters are counted, not bytes, so ten emoji lose just one. Markup is cut like any other
  // text, line breaks and tabs turn into spaces, and a value that is not text gives an empty name.
  // Each byte of a broken UTF-8 sequence becomes one replacement character.
  const Case cases[] = {
      {"一二三四五六七八九十壹贰", "一二三四五六七八九..."},
      {"一二三四五六七八九", "一二三四五六七八九"},
      {"abcdefghij", "abcdefghi..."},
      {"", ""},
      {nullptr, ""},
      {42, ""},
      {"<div fontcolor=#ff0000>x</div>", "<div font..."},
      {"a\nb\tc", "a b c"},
      {std::string("ab\xE4\xB8", 4), "ab\xEF\xBF\xBD\xEF\xBF\xBD"},  // a cut-off character
      {std::string("\xC0\xAFz"), "\xEF\xBF\xBD\xEF\xBF\xBDz"},       // an overlong slash
      {"😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀..."},
  };
  for (const Case& c : cases) {
    // The message dumps with the replace handler because a plain dump() throws on invalid UTF-8,
    // which two of the cases contain.
    EXPECT_EQ(mRankText::cut(c.nickname, mRankDetail::kNicknameChars), c.shown)
        << c.nickname.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

TEST_F(RankModelsTest, RowsReadSafelyAndTheOwnRowIsHighlighted) {
  json record{{"isRefreshing", false},
              {"hasError", false},
              {"items",
               {{{"rank", 1}, {"nickname", "甲"}, {"score", 4096}, {"userId", "me"}},
                {{"rank", 2}, {"nickname", "乙"}, {"score", 2048.0}, {"userId", "you"}},
                {{"nickname", "丙"}},
                {{"rank", -5}, {"score", "lots"}, {"userId", 7}},
                "not a row"}}};
  auto rows = mRankDetail::rows(record, "me");
  // Five items give five rows. Broken items stay as rows with empty fields; they are not dropped.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[0].nickname, "甲");
  EXPECT_EQ(rows[0].score, "4096");
  EXPECT_TRUE(rows[0].own);
  // A score sent as 2048.0 is shown without a fraction.
  EXPECT_EQ(rows[1].score, "2048");
  EXPECT_FALSE(rows[1].own);
  EXPECT_EQ(rows[2].rank, 0);
  EXPECT_EQ(rows[2].score, "");
  // A negative rank becomes 0, the same as a missing one, and rowTitle shows 0 as a dash.
  EXPECT_EQ(rows[3].rank, 0);
  // Text that is not a number gives an empty score, not 0.
  EXPECT_EQ(rows[3].score, "");
  EXPECT_FALSE(rows[3].own);
  EXPECT_EQ(rows[4].nickname, "");

  // Some of these rows have no user id. Without this rule a player with an empty id would match
  // them and see strangers' rows highlighted.
  for (const auto& row : mRankDetail::rows(record, "")) EXPECT_FALSE(row.own) << "an empty id owns no row";
  EXPECT_FALSE(mRankDetail::isOwnRow("", ""));

  EXPECT_EQ(mRankDetail::myRankText(json{{"myRank", 0}}), "0");
  EXPECT_EQ(mRankDetail::myRankText(json{{"myRank", -2}}), "0");
  EXPECT_EQ(mRankDetail::myRankText(json{{"myRank", 15}}), "15");
  EXPECT_EQ(mRankDetail::myScoreText(json{{"myOriginScore", 2048}}), "2048");
  // The player's own score falls back to "0", unlike a list row, where a missing score stays
  // empty.
  EXPECT_EQ(mRankDetail::myScoreText(json::object()), "0");
}

TEST(RankTipTest, EachHigherBestIsReportedOnce) {
  mRankTip tip;
  std::vector<long long> reported;
  // A score is reported when it beats the best so far. 80 is below 100, the second 150 only equals
  // the best, and 0 and -5 are no gain, so 100 and 150 remain.
  for (long long s : {100LL, 80LL, 150LL, 150LL, 0LL, -5LL}) {
    if (tip.offerScore(s)) reported.push_back(s);
  }
  EXPECT_EQ(reported, (std::vector<long long>{100, 150}));
  EXPECT_EQ(tip.bestscore(), 150);
}

TEST(RankTipTest, OnlyABetterRankAboveZeroChangesTheLabel) {
  mRankTip tip;
  // A rank of zero, a negative one, a missing one and a value that is no object are all refused.
  // They also must not be remembered, or the 12 below would not count as the first rank.
  EXPECT_FALSE(tip.offerRank(json{{"rank", 0}}));
  EXPECT_FALSE(tip.offerRank(json{{"rank", -1}}));
  EXPECT_FALSE(tip.offerRank(json{{"score", 3}}));
  EXPECT_FALSE(tip.offerRank(json("garbage")));
  auto first = tip.offerRank(json{{"rank", 12}});
  // Stops the test when there is no text, since the next line dereferences the result.
  ASSERT_TRUE(first);
  EXPECT_EQ(*first,
            "<div fontcolor=#68402a>小主当前排名：</div><div fontcolor=#af3634>12</div>"
            "<div fontcolor=#68402a>名</div>");
  // A smaller number is the better rank: after 12, both 15 and a repeated 12 leave the label
  // alone, and 9 changes it.
  EXPECT_FALSE(tip.offerRank(json{{"rank", 15}}));
  EXPECT_FALSE(tip.offerRank(json{{"rank", 12}}));
  EXPECT_TRUE(tip.offerRank(json{{"rank", 9}}));
  EXPECT_EQ(tip.lastrank(), 9);
}

TEST_F(RankModelsTest, MedalsByBestRank) {
  struct Case {
    long long rank;
    const char* medal;
  };
  // The cases sit on the edges of the bands: 1 alone, 2 to 5, 6 to 10, and everything beyond.
  // Ranks of 0 and below share the last medal and do not count as better than 1.
  for (const Case& c : {Case{1, "jinpai"}, Case{2, "yinpai"}, Case{5, "yinpai"}, Case{6, "tongpai"},
                        Case{10, "tongpai"}, Case{11, "jiangpai"}, Case{0, "jiangpai"}, Case{-1, "jiangpai"}}) {
    EXPECT_EQ(mMyAchievement::medal(c.rank), c.medal) << c.rank;
  }
}

TEST_F(RankModelsTest, AchievementRowsLinesAndGold) {
  // Ranks and rewards are recorded per board id, played gold per game mode; the rows have to bring
  // the two together. The "wks_" board gets a reward but no rank.
  mUserStat::statRank("nm_huafei", 1, 5000);
  mUserStat::statRank("wkn_huafei", 7, 900);
  mUserStat::statRewards("nm_huafei", json{{"101003001", 200}});
  mUserStat::statRewards("wks_huafei", json{{"101003001", 30}});
  mUserStat::statGoldForGamemode(2, 12);
  mUserStat::statRewards("pr_moshen", json{{"101003001", 40}});
  mUserStat::statGoldForGamemode(12, 5);

  auto rows = mMyAchievement::rows();
  std::vector<int> modes;
  for (const auto& r : rows) modes.push_back(r.gamemode);
  // Mode 14 has the lowest order and would come first, but it is left out.
  EXPECT_EQ(modes, (std::vector<int>{2, 9, 0, 12})) << "by order, no tutorial";

  const auto& huafei = rows[0];
  ASSERT_EQ(huafei.lines.size(), 3u);
  EXPECT_EQ(huafei.lines[0].rankText, "总榜历史最高：1名");
  EXPECT_EQ(huafei.lines[0].scoreText, "分数：5000");
  EXPECT_EQ(huafei.lines[0].medal, "jinpai");
  EXPECT_EQ(huafei.lines[1].rankText, "周赛历史最高：7名");
  EXPECT_EQ(huafei.lines[1].medal, "tongpai");
  // No rank was recorded for this board, so the line reads rank 0 and score 0 and carries the
  // lowest medal. The line itself stays, because the mode has the board.
  EXPECT_EQ(huafei.lines[2].rankText, "技巧历史最高：0名");
  EXPECT_EQ(huafei.lines[2].scoreText, "分数：0");
  EXPECT_EQ(huafei.lines[2].medal, "jiangpai");
  // Rewards of two boards plus the mode's own gold: 200 + 30 + 12 = 242.
  EXPECT_EQ(huafei.gold, 242);
  EXPECT_EQ(huafei.goldText, "小主累计获得奖励：242元宝");

  const auto& huangzi = rows[1];
  // Mode 9 has no skill board but still three lines, so the line at each index means the same
  // board type as in the other rows. The unused slot has empty texts and no medal.
  ASSERT_EQ(huangzi.lines.size(), 3u);
  EXPECT_EQ(huangzi.lines[2].rankId, "") << "a board the mode lacks is an empty slot";
  EXPECT_EQ(huangzi.lines[2].rankText, "");
  EXPECT_EQ(huangzi.lines[2].medal, "");

  const auto& moshen = rows[3];
  // A princess mode has its one board and so a single line, without empty slots.
  ASSERT_EQ(moshen.lines.size(), 1u);
  EXPECT_EQ(moshen.lines[0].label, "变态");
  // 40 from the board's rewards and 5 from the mode: 45.
  EXPECT_EQ(moshen.gold, 45);
  for (const auto& r : rows) {
    // Modes 0 and 2 do have an "lg_" board in the table, so this shows that the record leaves it
    // out and not that the data lacks it.
    for (const auto& line : r.lines) EXPECT_NE(line.label, "冷宫") << "no cold-palace line";
  }
}

TEST_F(RankModelsTest, NicknameOrAnonymous) {
  CurUser->setNickname("");
  // An empty nickname is replaced by the fixed anonymous text.
  EXPECT_EQ(mMyAchievement::nicknameText(), "匿名用户");
  CurUser->setNickname("小主<b>");
  // Angle brackets come back unchanged: the model neither strips nor escapes them.
  EXPECT_EQ(mMyAchievement::nicknameText(), "小主<b>");
}

}  // namespace
