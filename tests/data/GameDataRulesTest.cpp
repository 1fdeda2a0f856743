// The tables against the modes' rule tables: a card for every character of a
// chain and for nothing else, goddess voices named by the goddess tile's
// score, and endings earned by tiles that exist.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/model/boards/gmutils.h"
#include "app/model/game/GameConf.h"
#include "data/GameDataFixture.h"

namespace {

using nlohmann::json;
using namespace gamedata;

// Pictures of a mode's characters: the deletable tiles (blocks, stones,
// counted tiles and obstacles cannot be deleted, and have no card).
std::set<int> characterPictures(const GameConf& conf) {
  std::set<int> pictures;
  for (const std::string& type : conf.tiles) {
    if (gmutils::deletable(type)) pictures.insert(gmutils::imgname(type));
  }
  return pictures;
}

// The score of the tile that shows a picture, or -1 when no tile does.
int scoreOfPicture(const GameConf& conf, int picture) {
  for (const std::string& type : conf.tiles) {
    if (gmutils::deletable(type) && gmutils::imgname(type) == picture) return gmutils::score(type);
  }
  return -1;
}

TEST(GameDataRules, EveryCharacterOfAChainHasItsCard) {
  std::map<int, std::set<int>> cards;
  for (const json& card : table("illustrated")) cards[minorOf(card["id"])].insert(indexOf(card["id"]));
  for (int mode : kCollectionModes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const GameConf* conf = GameConf::lookup(mode);
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(cards[mode], characterPictures(*conf));
  }
}

TEST(GameDataRules, GoddessVoiceIsTheScoreOfHerTile) {
  for (const auto& [mode, level] : levelsByMode()) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const GameConf* conf = GameConf::lookup(mode);
    ASSERT_NE(conf, nullptr);
    if (mode == 12 || mode == 13) {
      // The princess is the joint tile 1 of the two chains.
      EXPECT_EQ(level["godnessScore"], gmutils::score(conf->tileType(1)));
      continue;
    }
    const int goddess = (mode == 4 || mode == 5) ? 10 : 11;
    const int score = scoreOfPicture(*conf, goddess);
    EXPECT_EQ(level["hasGodness"] == 1, score > 0) << "a goddess needs her tile in the chain";
    if (level["hasGodness"] == 1) {
      EXPECT_EQ(level["godnessScore"], score);
    }
  }
}

TEST(GameDataRules, EndingsAndTheTutorialTileExist) {
  for (const json& ending : table("jieju")) {
    const GameConf* conf = GameConf::lookup(ending["gamemode"].get<int>());
    ASSERT_NE(conf, nullptr) << ending["id"];
    EXPECT_TRUE(characterPictures(*conf).count(ending["key"].get<int>())) << ending["id"];
  }
  // The tutorial opens its next mode once a tile of picture 4 stands on the board.
  const GameConf* tutorial = GameConf::lookup(14);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(characterPictures(*tutorial).count(4));
}

}  // namespace
