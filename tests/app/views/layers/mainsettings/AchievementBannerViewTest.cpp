// The achievement banners on screen: one after another, each on the scene
// running when its turn comes, and the one whose turn comes during a scene
// change on the new scene.
#include <gtest/gtest.h>

#include "MainSettingsWorld.h"
#include "app/model/screens/mAchievementBanner.h"
#include "app/views/kit/uiQueueProtocol.h"
#include "app/views/layers/uiAchievement.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

using nlohmann::json;

class AchievementBannerViewTest : public mainsettings::MainSettingsWorld {
 protected:
  void SetUp() override {
    MainSettingsWorld::SetUp();
    setTable("client_config/chengjiu.json", json::array({{{"id", 1}, {"name", "一"}, {"icon", "a"}, {"key", "k1"}},
                                                         {{"id", 2}, {"name", "二"}, {"icon", "b"}, {"key", "k2"}},
                                                         {{"id", 3}, {"name", "三"}, {"icon", "c"}, {"key", "k3"}}}));
    uiAchievement::reset();
  }
  void TearDown() override {
    MainSettingsWorld::TearDown();
    uiAchievement::reset();
  }
  // The banners on a scene, by the names they show.
  static std::vector<std::string> banners(const engine::Scene* s) {
    std::vector<std::string> out;
    for (const auto& child : s->getChildren()) {
      if (child->getName() != "uiAchievement") continue;
      auto* name = dynamic_cast<engine::Label*>(child->findDescendantByName("lblName"));
      out.push_back(name ? name->getString() : "?");
    }
    return out;
  }
};

TEST_F(AchievementBannerViewTest, SlidesDownStaysAndGoesThenTheNextFollows) {
  auto& q = uiAchievement::getInstance();
  q.popup("k1");
  q.popup("k2");
  q.popup("k3");
  tick(0.f);
  ASSERT_EQ(banners(scene), std::vector<std::string>{"一"});
  engine::Node* b = scene->getChildByName("uiAchievement");
  const engine::Size vs = director().getVisibleSize();
  const float h = b->getContentSize().height;
  EXPECT_FLOAT_EQ(b->getContentSize().width, vs.width * 0.7f);
  // Starts just above the visible area, transparent.
  EXPECT_FLOAT_EQ(b->getPositionY(), vs.height);
  EXPECT_FLOAT_EQ(b->getPositionX(), vs.width / 2);
  EXPECT_EQ(b->getOpacity(), 0);
  const auto iconOpacity = b->getChildByName("icon")->getOpacity();

  tick(0.4f);
  EXPECT_NEAR(b->getPositionY(), vs.height - h, 0.01);
  EXPECT_EQ(b->getOpacity(), 128);
  EXPECT_EQ(b->getChildByName("icon")->getOpacity(), iconOpacity) << "only the backdrop fades";
  EXPECT_GT(iconOpacity, 128);
  tick(2.3f);  // 2.7 s in: sliding up, still there
  EXPECT_EQ(banners(scene), std::vector<std::string>{"一"});
  EXPECT_GT(b->getPositionY(), vs.height - h);
  tick(0.11f);  // 2.81 s: gone, the second starts
  EXPECT_EQ(banners(scene), std::vector<std::string>{"二"});
  tick(2.81f);
  EXPECT_EQ(banners(scene), std::vector<std::string>{"三"});
  tick(2.81f);
  EXPECT_TRUE(banners(scene).empty());
  EXPECT_FALSE(uiQueueProtocol::isShowing(q));
}

TEST_F(AchievementBannerViewTest, ABannerJoinsTheSceneRunningWhenItsTurnComes) {
  auto& q = uiAchievement::getInstance();
  q.popup("k1");
  q.popup("k2");
  tick(1.f);
  // A pushed scene runs when the first banner leaves.
  auto pushed = engine::Scene::create();
  director().pushScene(pushed);
  tick(0.f);
  tick(0.f);
  EXPECT_EQ(banners(pushed.get()), std::vector<std::string>{"二"});
}

TEST_F(AchievementBannerViewTest, AReplacementHandsTheWaitingBannerToTheNewScene) {
  auto& q = uiAchievement::getInstance();
  q.popup("k1");
  q.popup("k2");
  tick(1.f);
  auto next = engine::Scene::create();
  director().replaceScene(next);
  tick(0.f);  // the replacement: the first banner leaves with the old scene
  tick(0.f);  // the frame after it
  EXPECT_EQ(banners(next.get()), std::vector<std::string>{"二"});
  tick(0.4f);
  EXPECT_NEAR(next->getChildByName("uiAchievement")->getPositionY(),
              director().getVisibleSize().height - next->getChildByName("uiAchievement")->getContentSize().height,
              0.01);

  // With a transition, the banner waits for its end.
  q.popup("k3");
  tick(1.f);  // the second is 1.4 s in
  auto faded = engine::Scene::create();
  director().replaceScene(faded, "fade", 0.5f);
  tick(0.f);
  tick(0.1f);
  EXPECT_TRUE(banners(faded.get()).empty()) << "not during the transition";
  tick(0.5f);
  tick(0.f);
  EXPECT_EQ(banners(faded.get()), std::vector<std::string>{"三"});
}

TEST_F(AchievementBannerViewTest, UnknownKeysQueueNothing) {
  auto& q = uiAchievement::getInstance();
  q.popup("nobody");
  tick(0.f);
  EXPECT_TRUE(banners(scene).empty());
  EXPECT_EQ(uiQueueProtocol::size(q), 0);
  EXPECT_FALSE(uiQueueProtocol::isShowing(q));
  EXPECT_EQ(q._findAchievementConf("k2")->name(), "二");
}

}  // namespace
