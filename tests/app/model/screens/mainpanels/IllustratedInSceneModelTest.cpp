// The collection button's model: the mode's card ids and the unclaimed-reward
// check over the player's cards.
#include <gtest/gtest.h>

#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/screens/mIllustratedInScene.h"
#include "app/net/Request.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

class IllustratedInSceneModel : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // Mode 0: cards 1 (gold reward), 2 (no reward), 3 (reward count 0) and
    // 11; a row past the mode's tiles is not a card of the button.
    setTable("client_config/illustrated.json",
             json::array({{{"id", 102000001}, {"rewardItemId", 101003001}, {"num", 50}},
                          {{"id", 102000002}, {"rewardItemId", 0}, {"num", 5}},
                          {{"id", 102000003}, {"rewardItemId", 101003001}, {"num", 0}},
                          {{"id", 102000011}, {"rewardItemId", 101001002}, {"num", 1}},
                          {{"id", 102000099}, {"rewardItemId", 101003001}, {"num", 1}}}));
    registerPlayer();
  }
  void hold(long long id, const char* state) {
    Request::syncItems(json::array({{{"itemid", id}, {"num", 1}, {"state", state}}}));
  }
};

TEST_F(IllustratedInSceneModel, CardsAreTheTilesOfTheRuleTableThatHaveARow) {
  ASSERT_GE(GameConf::lookup(0)->tiles.size(), 11u);
  EXPECT_EQ(mIllustratedInScene::itemids(0), (std::vector<long long>{102000001, 102000002, 102000003, 102000011}));
  EXPECT_TRUE(mIllustratedInScene::itemids(5).empty()) << "no row for any tile of the mode";
  EXPECT_TRUE(mIllustratedInScene::itemids(8).empty()) << "there is no mode 8";
}

TEST_F(IllustratedInSceneModel, OnlyAHeldDefaultCardWithARewardIsUnclaimed) {
  const auto ids = mIllustratedInScene::itemids(0);
  EXPECT_FALSE(mIllustratedInScene::anyUnclaimed(ids)) << "nothing held";
  hold(102000002, "default");  // no reward item
  hold(102000003, "default");  // a reward of 0
  EXPECT_FALSE(mIllustratedInScene::anyUnclaimed(ids));
  hold(102000001, "claimed");
  EXPECT_FALSE(mIllustratedInScene::anyUnclaimed(ids));
  hold(102000011, "default");
  EXPECT_TRUE(mIllustratedInScene::anyUnclaimed(ids));
  EXPECT_FALSE(mIllustratedInScene::anyUnclaimed({})) << "a mode without cards";
}

}  // namespace
