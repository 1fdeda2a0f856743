// Checks the game-data tables of the app package against the item-id scheme
// and the rules the game relies on: ids and their kinds, required rows and
// fields, counts per mode and the unlock chain. These tests read the package
// files themselves (nlohmann-json only), so a broken table shows up here with
// the row that breaks it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/rules/jxUtils.h"
#include "data/GameDataFixture.h"

namespace {

using nlohmann::json;
using namespace gamedata;

// An id splits into three parts: 101004012 has major 101, minor 4 and index 12. The shape of a row
// is asserted before its id is read, so a malformed row ends the test with its dump instead of a
// failed conversion.
TEST(GameDataTables, EveryTableIsAnArrayOfRowsWithUniqueIdsOfItsKind) {
  for (const TableScheme& scheme : kTables) {
    SCOPED_TRACE(scheme.file);
    const json& rows = table(scheme.file);
    ASSERT_TRUE(rows.is_array());
    EXPECT_FALSE(rows.empty());
    // Starts afresh for each table: ids must be unique within a table, while two platform copies
    // may share theirs.
    std::set<long long> seen;
    for (const json& row : rows) {
      ASSERT_TRUE(row.is_object()) << row.dump();
      ASSERT_TRUE(row.contains("id") && row["id"].is_number_integer()) << row.dump();
      const long long id = row["id"].get<long long>();
      EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
      if (scheme.major == 0) {
        EXPECT_EQ(id, 1) << "the player table has the one row 1";
        // Leaves the row here, so neither the id parts nor the boolean check below apply to the
        // player table.
        continue;
      }
      EXPECT_EQ(majorOf(id), scheme.major) << id;
      // Cards have minor -1 in the scheme because their middle part is the mode: 102004010 is card
      // 10 of mode 4.
      if (scheme.minor >= 0) {
        EXPECT_EQ(minorOf(id), scheme.minor) << id;
      }
      // Rows carry no JSON booleans: flags are the numbers 0 and 1 and a
      // false would read as an absent field.
      for (const auto& [key, value] : row.items()) EXPECT_FALSE(value.is_boolean()) << id << " " << key;
    }
  }
}

// The shop copies must be equal outright. The level copies are compared by position, so their rows
// must also stand in the same order; the order of keys inside a row does not matter to the
// comparison.
TEST(GameDataTables, SecondCopiesMatchTheTablesTheGameReads) {
  const json& ios = table("daojuIOS");
  EXPECT_EQ(table("daojuAndroid"), ios);
  const json& levels = table("guankaIOS");
  const json& android = table("guankaAndroid");
  ASSERT_EQ(android.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    json copy = levels[i];
    // The Android rows carry no nextModes. The key is taken out of a copy, since the parsed table
    // is cached and shared by the tests; an Android row that did write nextModes would then
    // differ.
    copy.erase("nextModes");
    EXPECT_EQ(android[i], copy) << "row " << levels[i]["id"];
  }
}

// --- levels ---------------------------------------------------------------

TEST(GameDataLevels, OneRowPerModeWithEveryField) {
  const auto levels = levelsByMode();
  std::set<int> modes;
  for (const auto& [mode, row] : levels) modes.insert(mode);
  // Mode numbers have a gap at 8, so the modes are compared with the fixed list and not with a
  // plain range.
  EXPECT_EQ(modes, std::set<int>(kModes.begin(), kModes.end()));

  for (const auto& [mode, row] : levels) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    EXPECT_EQ(row["id"], 101004000 + mode);
    EXPECT_EQ(row["gamemode"], mode);
    // Presence is asserted before any value is read, because operator[] on a const JSON object
    // must not be given a missing key. The shorter list after it names the texts that may not be
    // empty; godimage and the four board ids are left out since some modes have none.
    for (const char* key :
         {"cnName", "ename", "gongdian", "imgBig", "godimage", "intro", "charUnlockedDesc", "charLockedDesc",
          "unlockIntro", "music", "rankIdNm", "rankIdLg", "rankIdWkNormal", "rankIdWkSkill"}) {
      ASSERT_TRUE(row.contains(key) && row[key].is_string()) << key;
    }
    for (const char* key : {"cnName", "ename", "gongdian", "imgBig", "intro", "charUnlockedDesc", "charLockedDesc",
                            "unlockIntro", "music"}) {
      EXPECT_FALSE(row[key].get<std::string>().empty()) << key;
    }
    for (const char* key : {"prevMode", "nextMode", "unlockscore", "godnessScore", "gold2unlock", "lgOrder"}) {
      ASSERT_TRUE(row.contains(key) && row[key].is_number_integer()) << key;
    }
    for (const char* key :
         {"hasLenggong", "hasWeekyNormal", "hasWeekySkill", "hasGodness", "hasIllustration", "supportKillGod"}) {
      ASSERT_TRUE(row.contains(key) && row[key].is_number_integer()) << key;
      // Other parts of the tests compare flags with exactly 1, so a 2 would count as neither set
      // nor clear.
      EXPECT_TRUE(row[key] == 0 || row[key] == 1) << key;
    }
    ASSERT_TRUE(row.contains("nextModes") && row["nextModes"].is_array());
    for (const json& next : row["nextModes"]) EXPECT_TRUE(next.is_number_integer());
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(row["music"].get<std::string>().rfind("music/", 0), 0u) << "music lies in the folder music/";
    // A price is positive or -1; 0 is refused.
    EXPECT_TRUE(row["gold2unlock"] == -1 || row["gold2unlock"] > 0);
    // The line separator and the intro's blanks split texts; none may be empty pieces.
    for (const char* key : {"charUnlockedDesc", "unlockIntro"}) {
      // The fixture's split keeps a trailing empty piece, so "a$b$" fails here just as "a$$b"
      // does.
      for (const std::string& piece : split(row[key].get<std::string>(), '$')) EXPECT_FALSE(piece.empty()) << key;
    }
  }
}

TEST(GameDataLevels, NamesAgreeWithTheFixedLeaderboardListsAndLayouts) {
  const auto levels = levelsByMode();
  // The character words are the mode constants' names; the leaderboard lists
  // and the halls name the characters so.
  const std::map<int, std::pair<std::string, std::string>> fixed = {{0, {"davuduzi", "甄若棠"}},
                                                                    {1, {"anlingrong", "安小容"}},
                                                                    {2, {"huafei", "华小妃"}},
                                                                    {3, {"meizhuang", "眉小庄"}},
                                                                    {4, {"wenyuan", "文小鸳"}},
                                                                    {5, {"caoqinmo", "曹小默"}},
                                                                    {6, {"chuner", "方淳儿"}},
                                                                    {7, {"huanghou", "皇小后"}},
                                                                    {9, {"huangzi", "皇小上"}},
                                                                    {10, {"yelanyi", "叶小依"}},
                                                                    {11, {"yuyinger", "余小莺"}},
                                                                    {12, {"moshen_davuduzi", "魔神若棠"}},
                                                                    {13, {"moshen_anlingrong", "魔神小容"}},
                                                                    {14, {"xinxiu", ""}}};
  // A listed mode without a level row makes at() throw, which fails the test at that mode.
  for (const auto& [mode, names] : fixed) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const json& row = levels.at(mode);
    EXPECT_EQ(row["ename"], names.first);
    // The empty name of mode 14 means that its cnName is not compared.
    if (!names.second.empty()) {
      EXPECT_EQ(row["cnName"], names.second);
    }
  }
  // The locked-level dialog names the buildings whose goddesses open the tower.
  EXPECT_EQ(levels.at(0)["gongdian"], "碎玉轩");
  EXPECT_EQ(levels.at(1)["gongdian"], "延禧宫");
}

// Builds each board id from the mode's character word and compares it with the row. Mode 2, with
// the word huafei, must have huafei_zongbang, lg_huafei_zongbang, wk_huafei_zhoubang and
// wk_skill_huafei_zhoubang; a mode outside the contest set must have the last three empty.
TEST(GameDataLevels, LeaderboardIdsFollowTheFixedListsAndTheContestFlags) {
  const auto levels = levelsByMode();
  const std::set<int> contests = {0, 1, 2, 3, 4, 7, 10, 11};
  // Collects ids across all four columns and all modes, so a clash between two kinds of board is
  // found as well as one between two modes.
  std::set<std::string> ids;
  for (const auto& [mode, row] : levels) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string word = row["ename"];
    const bool contest = contests.count(mode) > 0;
    EXPECT_EQ(row["hasLenggong"], contest ? 1 : 0);
    EXPECT_EQ(row["hasWeekyNormal"], contest ? 1 : 0);
    EXPECT_EQ(row["hasWeekySkill"], contest ? 1 : 0);
    EXPECT_EQ(row["rankIdLg"], contest ? "lg_" + word + "_zongbang" : "");
    EXPECT_EQ(row["rankIdWkNormal"], contest ? "wk_" + word + "_zhoubang" : "");
    EXPECT_EQ(row["rankIdWkSkill"], contest ? "wk_skill_" + word + "_zhoubang" : "");
    std::string nm;
    // The words of modes 12 and 13 start with moshen_, but their board ids start with princess_,
    // so they cannot be derived from the word.
    if (mode == 12)
      nm = "princess_davuduzi_zongbang";
    else if (mode == 13)
      nm = "princess_anlingrong_zongbang";
    else if (mode != 14)
      nm = word + "_zongbang";  // every mode but the tutorial has a board
    EXPECT_EQ(row["rankIdNm"], nm);
    for (const char* key : {"rankIdNm", "rankIdLg", "rankIdWkNormal", "rankIdWkSkill"}) {
      const std::string id = row[key];
      // Empty ids mean no board and may repeat, so they stay out of the uniqueness check.
      if (!id.empty()) {
        EXPECT_TRUE(ids.insert(id).second) << "leaderboard id used twice: " << id;
      }
    }
  }
}

TEST(GameDataLevels, GoddessesGodKillerAndChooserOrder) {
  const auto levels = levelsByMode();
  std::set<int> orders;
  for (const auto& [mode, row] : levels) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // Uniqueness is all that is asked: gaps between the order numbers are fine, but a tie would
    // leave two modes without a defined order.
    EXPECT_TRUE(orders.insert(row["lgOrder"].get<int>()).second) << "lgOrder must sort the choosers";
    const bool goddess = mode != 9 && mode != 14;
    EXPECT_EQ(row["hasGodness"], goddess ? 1 : 0);
    // Her voice is the file of her tile's score: the goddess tile of the
    // chain (index 11, 10 in modes 4 and 5, the joint tile 1 of 12 and 13).
    EXPECT_EQ(row["godnessScore"], goddess ? ((mode == 4 || mode == 5) ? 1024 : 2048) : 0);
    // Holds in both directions: a goddess needs her picture, and a mode without one must leave the
    // field empty.
    EXPECT_EQ(row["godimage"].get<std::string>().empty(), !goddess);
    // The god killer needs a god key: none in modes 9, 12, 13 and 14.
    const bool killer = mode != 9 && mode < 12;
    // That leaves modes 0 to 7, 10 and 11.
    EXPECT_EQ(row["supportKillGod"], killer ? 1 : 0);
    EXPECT_EQ(row["hasIllustration"], (mode == 12 || mode == 13) ? 0 : 1);
  }
}

// Works in three passes. The first reads the nextModes lists forwards and notes who lists whom,
// the second checks prevMode against those notes, and the third walks the lists from the tutorial
// to prove that the levels can be reached. The notes must be complete before the second pass,
// since a mode may be listed by one with a higher number, as mode 0 is by mode 14.
TEST(GameDataLevels, UnlockChainIsConsistent) {
  const auto levels = levelsByMode();
  std::map<int, int> listedBy;  // mode -> the mode whose nextModes lists it
  for (const auto& [mode, row] : levels) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    std::vector<int> nexts = row["nextModes"].get<std::vector<int>>();
    // nextMode repeats the head of the list: [3, 4] needs nextMode 3, and an empty list needs -1.
    EXPECT_EQ(row["nextMode"], nexts.empty() ? -1 : nexts.front());
    for (int next : nexts) {
      ASSERT_TRUE(levels.count(next)) << "next mode without a row: " << next;
      // emplace keeps the first entry and reports a second one. A mode may have one predecessor at
      // most, because prevMode has room for a single number.
      EXPECT_TRUE(listedBy.emplace(next, mode).second) << "mode " << next << " listed twice";
    }
  }
  // The tutorial opens mode 0 by its largest tile; the empress, the prince
  // and the tower floors are opened by their own roads, never by a list.
  EXPECT_EQ(levels.at(14)["nextModes"], json::array({0}));
  for (int special : {7, 9, 12, 13, 14}) EXPECT_FALSE(listedBy.count(special)) << special;
  // Mode 7 stands in no list, so the score check for listed modes below would pass it by.
  EXPECT_GT(levels.at(7)["unlockscore"], 0);

  for (const auto& [mode, row] : levels) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const int prev = row["prevMode"];
    if (listedBy.count(mode)) {
      // Unlocked by the score of the previous level: the locked-level dialog
      // names it and counts the missing points in it.
      EXPECT_EQ(prev, listedBy.at(mode));
      // Mode 0 is listed by the tutorial but opened by a tile, not by points, so its score is left
      // free.
      if (mode != 0) {
        EXPECT_GT(row["unlockscore"], 0);
      }
    } else {
      // A mode that no list names must not claim a predecessor.
      EXPECT_EQ(prev, -1);
    }
  }
  // Every score-unlocked level (every mode but 0, 7, 9, 12 and 13, and the
  // tutorial) is reached from the tutorial through the lists, without cycles.
  std::set<int> reached = {14};
  std::vector<int> todo = {14};
  while (!todo.empty()) {
    const int mode = todo.back();
    todo.pop_back();
    for (int next : levels.at(mode)["nextModes"].get<std::vector<int>>()) {
      // A mode is pushed only after it was newly inserted, and a repeat ends the test. This is
      // what makes the walk finish even on a table with a cycle.
      ASSERT_TRUE(reached.insert(next).second) << "cycle through " << next;
      todo.push_back(next);
    }
  }
  for (int mode : kModes) {
    // These modes stand in no list, as checked above, so the walk cannot meet them.
    if (mode == 7 || mode == 9 || mode == 12 || mode == 13) continue;
    EXPECT_TRUE(reached.count(mode)) << "mode " << mode << " cannot be unlocked";
  }
}

// --- collection -----------------------------------------------------------

TEST(GameDataCollection, CardCountsPerModeAndGoddessCards) {
  // Both maps are filled by mode in one pass over the cards and judged afterwards, because a
  // mode's cards need not lie together in the table.
  std::map<int, std::set<int>> indexes;
  std::map<int, std::set<int>> orders;
  for (const json& card : table("illustrated")) {
    const long long id = card["id"];
    // The mode comes from the id, as cards are not asked for a gamemode field: 102011003 is card 3
    // of mode 11.
    const int mode = minorOf(id);
    ASSERT_TRUE(indexes[mode].insert(indexOf(id)).second);
    EXPECT_TRUE(orders[mode].insert(card["order"].get<int>()).second) << id;
    EXPECT_FALSE(card["name"].get<std::string>().empty()) << id;
    EXPECT_FALSE(card["desc"].get<std::string>().empty()) << id;
    EXPECT_FALSE(card["longdesc"].get<std::string>().empty()) << id;
    const bool reward = card["rewardItemId"] != 0;
    // Comparing the two conditions with each other demands both or neither: an item with count 0
    // fails, and so does a count without an item.
    EXPECT_EQ(reward, card["num"] != 0) << "a reward needs both an item and a count: " << id;
    EXPECT_GE(card["num"].get<int>(), 0) << id;
  }
  for (int mode : kCollectionModes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    // The count comes from the game's own rule code, so table and code have to change together.
    const int count = jxUtils::illustartedCount(mode);
    std::set<int> expected;
    for (int i = 1; i <= count; ++i) expected.insert(i);
    // The indexes must run from 1 without gaps. With a count of 3 the cards {1, 2, 3} pass, while
    // {1, 2, 4} fail although their number is right.
    EXPECT_EQ(indexes[mode], expected);
  }
  // The princess scenes open the god card of index 1 of modes 12 and 13.
  EXPECT_EQ(indexes[12], std::set<int>({1}));
  EXPECT_EQ(indexes[13], std::set<int>({1}));
  // Reading indexes[mode] above created an entry for each allowed mode, so missing cards show in
  // those comparisons. What this one can still turn up is a card of some further mode, such as 8.
  std::set<int> cardModes;
  for (const auto& [mode, set] : indexes) cardModes.insert(mode);
  std::set<int> allowed(kCollectionModes.begin(), kCollectionModes.end());
  allowed.insert({12, 13});
  EXPECT_EQ(cardModes, allowed);
}

TEST(GameDataCollection, CompletionRewardsAndSilhouettes) {
  std::set<int> modes;
  for (const json& row : table("illustratedReward")) {
    const int mode = row["gamemode"];
    EXPECT_EQ(row["id"], 101018000 + mode);
    EXPECT_TRUE(modes.insert(mode).second);
    int paid = 0;
    for (int k = 1; k <= 3; ++k) {
      const std::string item = "itemid" + std::to_string(k), num = "num" + std::to_string(k);
      ASSERT_TRUE(row.contains(item) && row.contains(num)) << row.dump();
      // A slot pays when both its item and its number are nonzero. Unused slots may hold zeros but
      // must still be written, and one paying slot of the three is enough.
      if (row[item] != 0 && row[num] != 0) ++paid;
    }
    EXPECT_GT(paid, 0) << "mode " << mode << " pays nothing for its collection";
  }
  // Modes 12 and 13 have a single card each and no completion reward, so a row for them fails
  // here.
  EXPECT_EQ(modes, std::set<int>(kCollectionModes.begin(), kCollectionModes.end()));

  // Mode 2's board starts with its black stone (picture 12); its guide shows
  // the silhouette card of that stone.
  bool stone = false;
  for (const json& row : table("black")) {
    EXPECT_TRUE(std::count(kModes.begin(), kModes.end(), row["gamemode"].get<int>())) << row.dump();
    if (row["gamemode"] == 2 && row["img"] == 12) stone = true;
    // The three texts are required of each silhouette row, whatever its mode.
    for (const char* key : {"name", "desc", "longdesc"}) EXPECT_FALSE(row[key].get<std::string>().empty());
  }
  EXPECT_TRUE(stone);
}

// --- the tower, the god killer and the leaderboards -----------------------

TEST(GameDataTower, TwoFloorsForThePrincessModes) {
  const json& floors = table("moshen");
  // Together with the check of both keys below this settles the table: two rows with the same key
  // would fall into one map entry and leave the other key absent.
  ASSERT_EQ(floors.size(), 2u);
  std::map<std::string, json> byKey;
  for (const json& floor : floors) byKey[floor["key"]] = floor;
  ASSERT_TRUE(byKey.count("davuduzi") && byKey.count("anlingrong"));
  // A floor points at two levels: guankaItemId at the tower's own mode, here 12, and
  // smGuankaItemId at the ordinary mode of the same character, here 0. The other floor pairs 13
  // with 1 in the same way.
  EXPECT_EQ(byKey["davuduzi"]["guankaItemId"], 101004012);
  EXPECT_EQ(byKey["davuduzi"]["smGuankaItemId"], 101004000);
  EXPECT_EQ(byKey["davuduzi"]["callback"], "onEnterDavuduzi");
  EXPECT_EQ(byKey["anlingrong"]["guankaItemId"], 101004013);
  EXPECT_EQ(byKey["anlingrong"]["smGuankaItemId"], 101004001);
  EXPECT_EQ(byKey["anlingrong"]["callback"], "onEnterAnlingrong");
  for (const char* order : {"iOSOrder", "androidOrder"}) {
    // Each platform sorts the floors by its own column, so the two values must differ within a
    // column but may be equal across columns.
    EXPECT_NE(byKey["davuduzi"][order], byKey["anlingrong"][order]) << order;
  }
}

TEST(GameDataTower, GodKillerPaysEveryModeThatOffersIt) {
  // Rows are gathered first because the levels decide which modes need one. A row for a mode that
  // does not offer the god killer is allowed.
  std::map<int, json> rows;
  for (const json& row : table("godkiller")) {
    const int mode = row["gamemode"];
    EXPECT_EQ(row["id"], 101011000 + mode);
    rows[mode] = row;
  }
  for (const auto& [mode, level] : levelsByMode()) {
    if (level["supportKillGod"] != 1) continue;
    SCOPED_TRACE("mode " + std::to_string(mode));
    ASSERT_TRUE(rows.count(mode));
    int last = 0;
    for (int i = 1; i <= 25; ++i) {
      // The map's rows are not const, so a missing column reads as null and is caught by the next
      // assertion.
      const json& gold = rows[mode]["god" + std::to_string(i)];
      ASSERT_TRUE(gold.is_number_integer()) << i;
      // Starting from 0, the lower bound makes the first pay at least 1 and then forbids a drop:
      // 5, 5, 8 passes and 5, 4 fails. Equal neighbours are allowed.
      EXPECT_GE(gold.get<int>(), std::max(1, last)) << "the pay grows with the gods killed at once";
      last = gold;
    }
  }
}

// The board table repeats names and ids from the level table, so a change to one of them has to be
// made in both.
TEST(GameDataTower, LeaderboardRowsAgreeWithTheLevels) {
  const auto levels = levelsByMode();
  std::set<int> modes;
  for (const json& row : table("rankData")) {
    const int mode = row["gamemode"];
    SCOPED_TRACE("mode " + std::to_string(mode));
    EXPECT_EQ(row["id"], 101013000 + mode);
    ASSERT_TRUE(modes.insert(mode).second);
    const json& level = levels.at(mode);
    EXPECT_EQ(row["cnName"], level["cnName"]);
    const bool princess = mode == 12 || mode == 13;
    // A princess mode keeps its board id in rankIdNm of the level row but in rankIdPr here. For
    // mode 12 princess_davuduzi_zongbang must stand in rankIdPr, with rankIdNm empty. The empty
    // text is wrapped in json so that both branches have one type.
    EXPECT_EQ(row["rankIdNm"], princess ? json("") : level["rankIdNm"]);
    EXPECT_EQ(row["rankIdPr"], princess ? level["rankIdNm"] : json(""));
    EXPECT_EQ(row["rankIdLg"], level["rankIdLg"]);
    EXPECT_EQ(row["rankIdWkNormal"], level["rankIdWkNormal"]);
    EXPECT_EQ(row["rankIdWkSkill"], level["rankIdWkSkill"]);
    for (const char* icon : {"iconNm", "iconLg", "iconPr", "iconWkNormal", "iconWkSkill"}) {
      // Icons are required for all five board kinds, even where the mode's id for that kind is
      // empty.
      EXPECT_FALSE(row[icon].get<std::string>().empty()) << icon;
    }
    EXPECT_TRUE(row["order"].is_number());
  }
  EXPECT_EQ(modes, std::set<int>(kModes.begin(), kModes.end()));
  EXPECT_EQ(table("rank").size(), 5u) << "one board kind per game type";
}

// --- check-in, endings, achievements, wardrobe, new player ----------------

TEST(GameDataMeta, SevenCheckInDaysAndEnoughLots) {
  std::set<int> days;
  for (const json& row : table("checkinReward")) {
    // Rows with an order of 0 or less are not days of the week's round and are passed over before
    // their count is checked.
    if (row["order"].get<int>() <= 0) continue;
    EXPECT_TRUE(days.insert(row["order"].get<int>()).second);
    EXPECT_GT(row["num"].get<int>(), 0);
  }
  // The set must match exactly, so a missing day fails and so does an eighth one.
  EXPECT_EQ(days, std::set<int>({1, 2, 3, 4, 5, 6, 7}));
  const json& lots = table("checkinRes");
  EXPECT_GE(lots.size(), 2u) << "a draw after day 1 leaves one lot out";
  for (const json& lot : lots) {
    EXPECT_FALSE(lot["shortdesc"].get<std::string>().empty());
    for (const std::string& line : split(lot["longdesc"], '$')) EXPECT_FALSE(line.empty());
  }
}

TEST(GameDataMeta, EndingsAreEarnedByATileOfTheirMode) {
  const json& endings = table("jieju");
  EXPECT_LE(endings.size(), 24u) << "the gallery's arrows reach two pages of twelve";
  std::map<int, std::set<int>> indexes;
  std::set<std::pair<int, int>> keys;
  // Three things are checked together: the ending's place within its mode, the tile that earns it,
  // and the card of that tile, whose name must be repeated in charname.
  for (const json& row : endings) {
    const int mode = row["gamemode"];
    SCOPED_TRACE(row["id"].dump());
    ASSERT_TRUE(std::count(kModes.begin(), kModes.end(), mode));
    EXPECT_TRUE(indexes[mode].insert(row["index"].get<int>()).second);
    const int key = row["key"];
    EXPECT_TRUE(keys.insert({mode, key}).second) << "two endings for one tile";
    // The key is the picture of a character of the mode's chain.
    EXPECT_GE(key, 1);
    // The upper bound is the mode's number of cards, so the key names a card that the collection
    // is meant to have.
    EXPECT_LE(key, jxUtils::illustartedCount(mode));
    // Key 5 of mode 2 leads to card 102002005.
    const json* card = findRow(table("illustrated"), 102000000LL + mode * 1000 + key);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(row["charname"], (*card)["name"]);
    for (const char* text : {"name", "word", "date", "story"}) EXPECT_FALSE(row[text].get<std::string>().empty());
  }
  for (const auto& [mode, set] : indexes) {
    EXPECT_EQ(*set.begin(), 1);
    // The indexes are distinct, so a smallest of 1 and a largest equal to their number leave no
    // gap: {1, 2, 3} passes, while {1, 3} has two members and a largest of 3.
    EXPECT_EQ(*set.rbegin(), static_cast<int>(set.size())) << "indexes of mode " << mode << " run from 1";
  }
}

// Compares the rows with the key set that the fixture builds from the levels. A new mode, board or
// threshold therefore needs its achievement rows as well.
TEST(GameDataMeta, OneAchievementRowPerTrackedKey) {
  std::map<std::string, json> byKey;
  bool anyIcon = false;
  for (const json& row : table("chengjiu")) {
    const std::string key = row["key"];
    EXPECT_TRUE(byKey.emplace(key, row).second) << "key twice: " << key;
    EXPECT_FALSE(row["name"].get<std::string>().empty()) << key;
    EXPECT_FALSE(row["progressKey"].get<std::string>().empty()) << key;
    EXPECT_TRUE(row["count"].is_number_integer()) << key;
    anyIcon = anyIcon || !row["icon"].get<std::string>().empty();
  }
  EXPECT_TRUE(anyIcon) << "the achievements wall needs at least one icon";
  std::set<std::string> expected = expectedAchievementKeys(levelsByMode());
  std::set<std::string> actual;
  for (const auto& [key, row] : byKey) actual.insert(key);
  // Equality catches both a key without a row and a row whose key is not expected.
  EXPECT_EQ(actual, expected);
  // A counter's row names it and its threshold.
  for (const auto& [key, row] : byKey) {
    // The text "nil" marks a row without a counter, which needs no threshold.
    if (row["progressKey"] != "nil") {
      EXPECT_GT(row["count"].get<int>(), 0) << key;
    }
  }
  // These samples come after the set comparison because operator[] adds an absent key to the map.
  // The key holds counter and threshold together: hm_used_50 is counter hm_used at 50.
  EXPECT_EQ(byKey["hm_used_50"]["progressKey"], "hm_used");
  EXPECT_EQ(byKey["hm_used_50"]["count"], 50);
  EXPECT_EQ(byKey["chonghua_gold_used_999"]["progressKey"], "chonghua_gold_used");
  // With a character word the threshold is dropped and count takes its place, so the rows for 9,
  // 50 and 99 games can share one counter.
  EXPECT_EQ(byKey["game_nm_play_9_davuduzi"]["progressKey"], "game_nm_play_count_davuduzi");
}

TEST(GameDataMeta, StartingWardrobeAndNewPlayer) {
  // The first dress and the first hairstyle must cost nothing and need no unlock item, since a new
  // player has them from the start.
  for (const auto& [file, id] : {std::pair{"yifu", 101015001LL}, std::pair{"faxing", 101016001LL}}) {
    const json* start = findRow(table(file), id);
    ASSERT_NE(start, nullptr) << file;
    EXPECT_EQ((*start)["unlockItemId"], 0);
    EXPECT_EQ((*start)["price"], 0);
  }
  for (const char* file : {"yifu", "faxing"}) {
    for (const json& row : table(file)) {
      EXPECT_GE(row["price"].get<int>(), 0);
      EXPECT_GE(row["unlockItemId"].get<long long>(), 0);
      // An unlock item and the text describing it go together: a row has both or neither.
      EXPECT_EQ(row["unlockItemId"] == 0, row["unlockDesc"].get<std::string>().empty()) << row["id"];
      // The big picture may stand in either of two columns; imgbig is taken where the row has it,
      // otherwise imgfront must be there.
      const std::string img = row.contains("imgbig") ? row["imgbig"] : row["imgfront"];
      EXPECT_FALSE(img.empty());
    }
  }
  const json& users = table("user");
  // Asserted before users[0] is read, which needs a row to exist.
  ASSERT_EQ(users.size(), 1u);
  std::set<long long> starting;
  for (const json& item : users[0]["items"]) {
    ASSERT_TRUE(item["id"].is_number_integer() && item["num"].is_number_integer()) << item.dump();
    EXPECT_GT(item["num"].get<int>(), 0);
    starting.insert(item["id"].get<long long>());
  }
  EXPECT_TRUE(starting.count(101003001)) << "a new player starts with some gold";
}

TEST(GameDataMeta, ShopItemsAndFixedIds) {
  std::set<long long> ids;
  for (const json& row : table("daojuIOS")) {
    ids.insert(row["id"].get<long long>());
    EXPECT_GT(row["price"].get<int>(), 0);
    EXPECT_GT(row["price3"].get<int>(), 0);
    // With a price of 10 a pack may cost 29 at most; 30 would save nothing and fails.
    EXPECT_LT(row["price3"].get<int>(), 3 * row["price"].get<int>()) << "a pack of three is cheaper";
    for (const char* text : {"name", "icon", "ename", "desc", "shortename", "instruction"}) {
      EXPECT_FALSE(row[text].get<std::string>().empty()) << text;
    }
  }
  // The shop is closed to exactly these three ids, so a fourth item has to be added here too.
  EXPECT_EQ(ids, std::set<long long>({101001001, 101001002, 101001003}));
  ASSERT_NE(findRow(table("consumable"), 101003001), nullptr);
  // Reward items that unlock every mode or every goddess.
  EXPECT_NE(findRow(table("virtual"), 101008100), nullptr);
  // Index 100 stands for all of a kind and lies well above the mode numbers, the highest of which
  // is 14, so it cannot clash with a single mode's row.
  EXPECT_NE(findRow(table("ctrl"), 101007100), nullptr);
  for (int mode : kModes) EXPECT_NE(findRow(table("virtual"), 101008000 + mode), nullptr) << mode;
  for (const auto& [mode, level] : levelsByMode()) {
    if (level["hasGodness"] != 1) continue;
    // The index is again the mode: the goddess of mode 4 needs 101007004 to unlock her and
    // 101005004 as her own row. Modes 9 and 14 have no goddess and are skipped.
    EXPECT_NE(findRow(table("ctrl"), 101007000 + mode), nullptr) << mode;
    EXPECT_NE(findRow(table("shenmo"), 101005000 + mode), nullptr) << mode;
  }
}

}  // namespace
