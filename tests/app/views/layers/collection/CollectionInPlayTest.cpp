// The collection in play: the plug-in over a host of its own, and a real
// game of mode 0 whose merges queue the cards of new characters.
#include <gtest/gtest.h>

#include "CollectionWorld.h"
#include "app/QVView.h"
#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/ConfRows.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/layers/uiIllustratedProgressBar.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/plugins/CharIllustratedHost.h"
#include "app/views/plugins/pluginCharIllustrated.h"
#include "app/views/scenes/play/sGame.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

using nlohmann::json;

// A host that records what the plug-in asks of it.
class FakeHost : public GameObject, public CharIllustratedHost {
 public:
  // The mode is fixed at construction and is all that the plug-in learns about the game from this
  // host.
  explicit FakeHost(int mode) : mode_(mode) {}
  int illustratedGamemode() const override { return mode_; }
  // Both reports and the god unlock go into one list, so a test can check their order as well as
  // their number.
  void gaOnUnlockCharIllustrated(int index) override { calls.push_back("ga" + std::to_string(index)); }
  void umOnUnlockCharIllustrated(int index) override { calls.push_back("um" + std::to_string(index)); }
  void unlockGodModeByIllustration() override { calls.push_back("god"); }
  // Looked up on each call, so a card goes to the scene that is running when its turn comes.
  engine::Node* illustratedScene() override { return engine::Director::getInstance()->getRunningScene(); }
  std::vector<std::string> calls;

 private:
  int mode_;
};

// Runs the plug-in in two ways: on a fake host made by bind(), or inside a real game scene that
// the test builds itself.
class CollectionInPlayTest : public collectiontest::CollectionWorld {
 protected:
  void SetUp() override {
    CollectionWorld::SetUp();
    // refreshes() is simply the number of events seen, so it is right only while this is the one
    // event the fixture listens to.
    listen(pluginCharIllustrated::kRefreshEvent);
  }
  void TearDown() override {
    // The fixture lets go of its host and game before the base leaves the scene and resets the
    // scene links.
    host.reset();
    scene.reset();
    CollectionWorld::TearDown();
  }
  // The scene must run first, because the host hands out the running scene for cards to be shown
  // on. The plug-in gets a raw pointer to the host, which also owns it as a component, so the
  // returned reference lasts only as long as the host member.
  pluginCharIllustrated& bind(int mode) {
    runScene();
    host = std::make_shared<FakeHost>(mode);
    host->addComponent(std::make_shared<pluginCharIllustrated>(host.get()));
    return *host->component<pluginCharIllustrated>();
  }
  uiUnlockNormalIllustrated* shownCard() const {
    // Gives null both when no card is up and when the node of that name is of another type. The
    // god card is found by the same name.
    return dynamic_cast<uiUnlockNormalIllustrated*>(find("uiUnlockCharIllustrated"));
  }
  int refreshes() const { return static_cast<int>(seen.size()); }

  std::shared_ptr<FakeHost> host;
  std::shared_ptr<sGame> scene;
};

TEST_F(CollectionInPlayTest, LowIndexesAreRecordedAtOnceWithoutADialog) {
  auto& plugin = bind(0);
  // Only the plug-in was added to the host, so a queue found here was added by the plug-in itself.
  ASSERT_NE(host->component<components::UIQueue>(), nullptr) << "the queue is bound with the plug-in";
  EXPECT_TRUE(plugin.doesSupportIllustrated());
  for (int index : {1, 2, 3}) plugin.tryUnlockCharIllustratedForKey(0, index);
  EXPECT_TRUE(owns(102000001) && owns(102000002) && owns(102000003));
  EXPECT_EQ(refreshes(), 3);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"ga1", "um1", "ga2", "um2", "ga3", "um3"}));
  EXPECT_EQ(find("uiUnlockCharIllustrated"), nullptr);
  // Key 3 is already owned and key 12 has no row, so neither may add a refresh or a report. The
  // totals stay at 3 refreshes and 6 calls, two for each recorded key.
  plugin.tryUnlockCharIllustratedForKey(0, 3);
  plugin.tryUnlockCharIllustratedForKey(0, 12);  // no card row: an obstacle
  EXPECT_EQ(refreshes(), 3);
  EXPECT_EQ(host->calls.size(), 6u);
}

TEST_F(CollectionInPlayTest, CardsAreQueuedAndRecordedWhenTheirTurnComes) {
  auto& plugin = bind(0);
  plugin.tryUnlockCharIllustratedForKey(0, 4);
  plugin.tryUnlockCharIllustratedForKey(0, 5);
  ASSERT_NE(shownCard(), nullptr);
  EXPECT_EQ(shownCard()->cardId(), 102000004);
  EXPECT_TRUE(owns(102000004));
  EXPECT_FALSE(owns(102000005)) << "recorded only when its card comes up";
  // The card on screen still counts: card 4 is showing and card 5 is waiting, which makes 2.
  EXPECT_EQ(host->component<components::UIQueue>()->size(), 2);

  tick(0.5f);  // the opening
  // Dismissing before the opening ends is avoided here. The 0.3 s that follows lets the close
  // finish, and its close event moves the queue on to card 5.
  shownCard()->onDismiss();
  tick(0.3f);
  ASSERT_NE(shownCard(), nullptr);
  EXPECT_EQ(shownCard()->cardId(), 102000005);
  EXPECT_TRUE(owns(102000005));
}

TEST_F(CollectionInPlayTest, TheGodCardUnlocksTheGodWhenItShows) {
  auto& plugin = bind(0);
  // Card 4 goes first so that the god has to wait. That separates queuing the god card from
  // showing it, and only showing it may unlock the god.
  plugin.tryUnlockCharIllustratedForKey(0, 4);
  plugin.tryUnlockCharIllustratedForKey(0, 11);
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "god"), 0);
  tick(0.5f);
  shownCard()->onDismiss();
  tick(0.3f);
  ASSERT_NE(shownCard(), nullptr);
  EXPECT_TRUE(shownCard()->isGod());
  EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "god"), 1);
}

TEST_F(CollectionInPlayTest, AGivenPositionPutsTheCardSecondInLine) {
  auto& plugin = bind(0);
  plugin.tryUnlockCharIllustratedForKey(0, 4);
  plugin.tryUnlockCharIllustratedForKey(0, 5);
  plugin.tryUnlockCharIllustratedForKey(0, 6, std::nullopt, 2);
  tick(0.5f);
  shownCard()->onDismiss();
  tick(0.3f);
  ASSERT_NE(shownCard(), nullptr);
  EXPECT_EQ(shownCard()->cardId(), 102000006);
  EXPECT_FALSE(owns(102000005));
}

TEST_F(CollectionInPlayTest, AModeWithoutCollectionOffersNothing) {
  auto& plugin = bind(12);
  EXPECT_FALSE(plugin.doesSupportIllustrated());
  // Index 1 would be recorded at once in mode 0 and index 5 would be queued, so both paths are
  // shown to do nothing here.
  plugin.tryUnlockCharIllustratedForKey(12, 1);
  plugin.tryUnlockCharIllustratedForKey(12, 5);
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(refreshes(), 0);
}

TEST_F(CollectionInPlayTest, AGameOfModeZeroQueuesTheCardOfANewMergeAndRecordsItWhenShown) {
  // Two neighbouring tiles of type 3 are saved before the game is created, because it loads its
  // board as it starts. One merge then makes type 4, the lowest index that gets a card.
  auto* conf = GameConf::lookup(0);
  Request::saveGameDataNM(101004000,
                          json{{"bestscore", 0},
                               {"curscore", 0},
                               {"layout", json::array({{{"x", 1}, {"y", 1}, {"value", conf->tileType(3)}},
                                                       {{"x", 1}, {"y", 2}, {"value", conf->tileType(3)}}})}});
  scene = QVView::create<sGame>(nullptr, std::string("sGame"), json{{"conf", jxUtils::guankaConf(0)->data()}});
  runScene(scene->wrapScene());
  tick(0.f);
  // Sixty frames make one second, enough for the game to load its tiles and record index 3. The
  // second after the swipe does the same for the merge and its card.
  tick(1.f / 60, 60);
  auto* plugin = scene->component<pluginCharIllustrated>();
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(owns(102000003)) << "the loaded tiles' card, without a dialog";
  EXPECT_NE(dynamic_cast<uiIllustratedProgressBar*>(scene->getChildByName("hudStrip")), nullptr);
  EXPECT_EQ(shownCard(), nullptr);

  scene->onSwipe("l", std::nullopt);
  tick(1.f / 60, 60);
  ASSERT_NE(shownCard(), nullptr);
  EXPECT_EQ(shownCard()->cardId(), 102000004);
  EXPECT_TRUE(owns(102000004));
  // With a real game as the host, the card hangs on the game itself and not on the scene that
  // wraps it.
  EXPECT_EQ(shownCard()->getParent(), scene.get());
  // The key is taken: the same card is not queued again.
  plugin->tryUnlockCharIllustratedForKey(0, 4, true);
  // The 1 is the card already on screen; a repeat that got through would make it 2.
  EXPECT_EQ(scene->component<components::UIQueue>()->size(), 1);
}

}  // namespace
