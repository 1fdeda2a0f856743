// UI helpers: signed gold amounts, the gold tip's life, the network guard,
// the parent-first finders and the level-UI list.
#include <gtest/gtest.h>

#include "app/model/player/User.h"
#include "app/views/kit/uifunc.h"
#include "support/EngineFixture.h"

namespace {

// The network checker is global, so a test may inject one freely and TearDown puts the built-in
// one back.
class uifuncTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    uifunc::setNetworkChecker(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(uifuncTest, GoldAmountsAreSignedOnce) {
  // Zero counts as a gain and takes the plus sign.
  EXPECT_EQ(uifunc::signedAmount(0), "+0");
  EXPECT_EQ(uifunc::signedAmount(25), "+25");
  EXPECT_EQ(uifunc::signedAmount(-7), "-7");
}

TEST_F(uifuncTest, GoldTipRisesStaysAndGoes) {
  auto* scene = runScene();
  auto* tip = uifunc::goldTip(10);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getParent(), scene);
  EXPECT_EQ(tip->getOpacity(), 0);
  tick(0.4f);
  tick(0.01f);
  EXPECT_EQ(tip->getOpacity(), 180);
  EXPECT_NEAR(tip->getPositionY(), 10.f, 1e-3);
  // Eight steps of 0.5 s make 4 s, more than the 3.3 s the tip has left, so it must have removed
  // itself.
  tick(0.5f, 8);  // 3 s pause, 0.3 s fade, removal
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(uifuncTest, NetworkGuardNeedsAConnectionAndAFetchedArchive) {
  auto* scene = runScene();
  bool ok = false;
  uifunc::setNetworkChecker([] { return true; });
  auto saved = CurUser;
  // The checker reports a connection, so the missing player alone closes the guard: the callback
  // is not run and the tip appears on the scene.
  CurUser = nullptr;  // no player: the archive was never fetched
  uifunc::checkInternetConn("网络不通", [&] { ok = true; });
  EXPECT_FALSE(ok);
  EXPECT_NE(scene->getChildByName("uiNoInternetTip"), nullptr);
  EXPECT_FALSE(uifunc::isNetworkAvailable());
  CurUser = saved;
}

TEST_F(uifuncTest, FindersWalkParentBeforeChildren) {
  auto root = engine::Node::create();
  auto branchA = engine::Node::create();
  auto deep = engine::Node::create();
  deep->setName("x");
  deep->setTag(1);
  branchA->addChild(deep);
  auto near = engine::Node::create();
  near->setName("x");
  root->addChild(branchA);
  root->addChild(near);
  // The walk goes down a whole branch before it turns to the next sibling. The node two levels
  // down in the first branch is therefore found before the direct child that was added later.
  EXPECT_EQ(uifunc::findNodeByName(root.get(), "x"), deep.get());
  EXPECT_EQ(uifunc::findNodeByTag(root.get(), 1), deep.get());
  EXPECT_EQ(uifunc::findNodeByName(nullptr, "x"), nullptr);
  EXPECT_EQ(uifunc::findNodesOfName(root.get(), "x"), (std::vector<engine::Node*>{deep.get(), near.get()}));
  auto dict = uifunc::findNodes2dict(root.get(), [](engine::Node* n) { return n->getName() == "x"; });
  // Nodes that share a name overwrite each other in the dictionary, so the last one visited stays,
  // the opposite of findNodeByName.
  EXPECT_EQ(dict["x"], near.get());
}

TEST_F(uifuncTest, ListsAndPaths) {
  const auto list = uifunc::getLevelUiImageList();
  ASSERT_EQ(list.size(), 54u);
  EXPECT_EQ(list.front(), "levelui/anniugezi_2");
  EXPECT_EQ(list.back(), "levelui/zisekuang");
  EXPECT_EQ(uifunc::getImgFullPath("a"), "img/a.png");
  // The .png ending is added only to a name without an extension.
  EXPECT_EQ(uifunc::getImgFullPath("a.b.jpg"), "img/a.b.jpg");
  const auto picked = uifunc::randNumbers(1, 10, 3);
  EXPECT_EQ(picked.size(), 3u);
  for (int v : picked) EXPECT_TRUE(v >= 1 && v <= 10);
}

}  // namespace
