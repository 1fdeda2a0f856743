// The three dialog queues side by side: the process-wide queue, a host's own
// queue (the mix-in) and the queue component. Every close of a marked dialog
// moves all of them on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/QVDialog.h"
#include "app/views/kit/DialogQueue.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiQueueProtocol.h"
#include "engine/Scene.h"
#include "support/LoggedTest.h"

namespace {

using Names = std::vector<std::string>;

class BannerHost : public GameObject {};

class DialogQueuesTest : public testsupport::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    GlobalSwitch::setMemKV(&MemKV::shared());
    GlobalSwitch::clearMem();
    DialogQueue::getInstance()->reset();
  }
  void TearDown() override {
    DialogQueue::getInstance()->reset();
    LoggedTest::TearDown();
  }
  static engine::Node::Ptr dialog(const std::string& name) {
    auto d = engine::Node::create();
    d->setName(name);
    return d;
  }
  // A dialog that sends the close event when it leaves its scene.
  static engine::Node::Ptr marked(const std::string& name) {
    auto d = dialog(name);
    qv::ui::dialogExtends(d);
    return d;
  }
  Names namesOn(const engine::Node* parent) const {
    Names out;
    for (const auto& c : parent->getChildren()) out.push_back(c->getName());
    return out;
  }
  static void close() { uifunc::dispatchEvent(QVDialog::kCloseEvent); }
};

TEST_F(DialogQueuesTest, OneCloseMovesEveryQueueOn) {
  auto* scene = runScene();
  auto* global = DialogQueue::getInstance();

  BannerHost banners;
  uiQueueProtocol::extends(banners);
  Names bannerShown;
  auto showBanner = [&](const engine::Node::Ptr& d) { bannerShown.push_back(d->getName()); };

  BannerHost mainScene;
  auto* component = static_cast<components::UIQueue*>(mainScene.addComponent(components::UIQueue::kName));
  Names componentShown;
  auto showDialog = [&](const std::string& n) {
    return [&componentShown, n](engine::Scene*) { componentShown.push_back(n); };
  };

  auto g1 = marked("g1");
  global->queueshow(g1);
  global->queueshow(marked("g2"));
  global->queueshowFront(marked("g0"));  // ahead of g2, never over g1
  uiQueueProtocol::queueshow(banners, dialog("b1"), showBanner);
  uiQueueProtocol::queueshow(banners, dialog("b2"), showBanner);
  component->queueshow(dialog("c1"), showDialog("c1"), "checkin");
  component->queueshow(dialog("c1again"), showDialog("c1again"), "checkin");  // same key: dropped
  component->queueshow(dialog("c2"), showDialog("c2"));

  EXPECT_EQ(namesOn(scene), Names{"g1"});
  EXPECT_EQ(bannerShown, Names{"b1"});
  EXPECT_EQ(componentShown, Names{"c1"});

  // g1 leaves the scene: its notifier's one event moves all three queues.
  g1->removeFromParent();
  EXPECT_EQ(namesOn(scene), Names{"g0"});
  EXPECT_EQ(bannerShown, (Names{"b1", "b2"}));
  EXPECT_EQ(componentShown, (Names{"c1", "c2"}));
  EXPECT_TRUE(global->isShowing());
  EXPECT_EQ(global->size(), 1);

  // A dialog of another queue closing moves this one as well, though g0 is
  // still up: the event names no sender.
  close();
  EXPECT_EQ(namesOn(scene), (Names{"g0", "g2"}));
  EXPECT_FALSE(uiQueueProtocol::isShowing(banners));
  EXPECT_FALSE(component->isShowing());

  uiQueueProtocol::cleanup(banners);
  mainScene.removeComponent(components::UIQueue::kName);
}

TEST_F(DialogQueuesTest, ClosesOnEmptyQueuesAndClosingTwiceAreQuiet) {
  auto* scene = runScene();
  auto* global = DialogQueue::getInstance();
  BannerHost banners;
  uiQueueProtocol::extends(banners);
  close();  // nothing queued anywhere
  EXPECT_FALSE(global->isShowing());
  EXPECT_TRUE(logged("DialogQueue - nothing to show"));
  EXPECT_TRUE(logged("uiQueueProtocol - nothing to show"));

  // A dialog shown again after it closed and closed a second time: each
  // close moves the queue on by one entry, never past its end.
  auto d = marked("once");
  global->queueshow(d);
  global->queueshow(marked("next"));
  d->removeFromParent();
  scene->addChild(d);
  d->removeFromParent();
  EXPECT_EQ(namesOn(scene), Names{"next"});
  EXPECT_EQ(global->size(), 0);
  EXPECT_FALSE(global->isShowing());
  uiQueueProtocol::cleanup(banners);
}

TEST_F(DialogQueuesTest, TheGlobalQueueWaitsForASceneUnlessGivenAParent) {
  auto* global = DialogQueue::getInstance();
  auto holder = engine::Node::create();
  global->queueshow(dialog("onHolder"), holder);
  EXPECT_EQ(namesOn(holder.get()), Names{"onHolder"});  // no scene runs, the parent is given
  close();

  std::weak_ptr<engine::Node> waiting;
  {
    auto d = dialog("waits");
    waiting = d;
    global->queueshow(d);
  }
  EXPECT_TRUE(logged("Wait for scene enter"));
  EXPECT_TRUE(global->isShowing());
  EXPECT_FALSE(waiting.expired());  // the queue keeps it
  auto* scene = runScene();
  global->onSceneEnter();
  EXPECT_EQ(namesOn(scene), Names{"waits"});
  EXPECT_EQ(global->size(), 0);
}

TEST_F(DialogQueuesTest, StockPopupsCloseFromTheirButtonAndMoveTheQueue) {
  auto* scene = runScene();
  auto* global = DialogQueue::getInstance();
  auto first = global->popup("网络错误");
  auto second = global->popupAppError("应用错误");
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren()[0], first);
  engine::Node* panel = first->getChildByName("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->getContentSize().width, 720.f * 0.8f);
  EXPECT_EQ(panel->getOpacity(), 200);

  // The close box's centre: bottom-centre at (50 %, 10 %) of the panel.
  tap({360.f, 128.f + 1024.f * 0.1f + 50.f});
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren()[0], second);
  engine::Node* errPanel = second->getChildByName("panel");
  ASSERT_NE(errPanel, nullptr);
  EXPECT_EQ(errPanel->getOpacity(), 180);
  EXPECT_NE(errPanel->findDescendantByName("sv"), nullptr);
  tap({360.f, 128.f + 1024.f * 0.1f + 40.f});
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_FALSE(global->isShowing());
}

TEST_F(DialogQueuesTest, TheMixInMarksItsDialogsAndCleansUpItsListener) {
  runScene();
  BannerHost banners;
  const int before = uifunc::listenerCount(QVDialog::kCloseEvent);
  uiQueueProtocol::extends(banners);
  EXPECT_EQ(uifunc::listenerCount(QVDialog::kCloseEvent), before + 1);
  EXPECT_TRUE(logged("uiQueueProtocol::extends BannerHost"));

  // The show action puts the banner on the scene; its removal is the close.
  engine::Node* shown = nullptr;
  auto onScene = [&](const engine::Node::Ptr& d) {
    engine::Director::getInstance()->getRunningScene()->addChild(d);
    shown = d.get();
  };
  uiQueueProtocol::queueshow(banners, dialog("a"), onScene);
  uiQueueProtocol::queueshow(banners, dialog("b"), onScene);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getName(), "a");
  EXPECT_EQ(uiQueueProtocol::size(banners), 1);
  shown->removeFromParent();
  EXPECT_EQ(shown->getName(), "b");

  uiQueueProtocol::cleanup(banners);
  EXPECT_EQ(uifunc::listenerCount(QVDialog::kCloseEvent), before);
  EXPECT_TRUE(GlobalSwitch::getMem(uiQueueProtocol::memoryKey(banners)).is_number());  // the key stays
  BannerHost never;
  EXPECT_THROW(uiQueueProtocol::cleanup(never), qv::AssertionError);
}

}  // namespace
