/*
 * Drives a dialog queue component attached to a small host object. Dialogs go in through
 * `queueshow`, their show callbacks append names to `shown`, and `close` fires the global close
 * event that moves the queue on to its next entry. The host counts how often it is told that the
 * queue is empty, and the close notifier installed in `SetUp` records the dialogs in `notified`,
 * so the order of each step can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/Node.h"

namespace {

class GameScene : public GameObject {
 public:
  // The queue reaches its host by this registered name, so the string has to match the one the
  // component calls.
  GameScene() { defineClassMember("onUiQueueEmpty", this, &GameScene::onUiQueueEmpty); }
  void onUiQueueEmpty() { ++emptied; }
  int emptied = 0;
};

class UIQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    components::UIQueue::setCloseNotifierInstaller([this](engine::Node& d) { notified.push_back(d.getName()); });
    queue = static_cast<components::UIQueue*>(scene.addComponent(components::UIQueue::kName));
  }
  void TearDown() override {
    scene.removeComponent(components::UIQueue::kName);
    components::UIQueue::setCloseNotifierInstaller({});
  }
  std::shared_ptr<engine::Node> dialog(const std::string& name) {
    auto d = engine::Node::create();
    d->setName(name);
    return d;
  }
  components::UIQueue::ShowFn show(const std::string& name) {
    return [this, name](engine::Scene*) { shown.push_back(name); };
  }
  void close() { uifunc::dispatchEvent("QVDialog_onClose"); }

  GameScene scene;
  components::UIQueue* queue = nullptr;
  std::vector<std::string> shown;
  std::vector<std::string> notified;
};

TEST_F(UIQueueTest, DialogsShowOneAfterAnotherAndTheHostHearsTheEnd) {
  queue->queueshow(dialog("a"), show("a"));
  queue->queueshow(dialog("b"), show("b"));
  EXPECT_EQ(shown, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(queue->isShowing());
  close();
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
  // One close has ended "a" and started "b", so the queue is not yet empty and the host has heard
  // nothing.
  EXPECT_EQ(scene.emptied, 0);
  close();
  EXPECT_EQ(scene.emptied, 1);
  EXPECT_FALSE(queue->isShowing());
  EXPECT_EQ(notified, (std::vector<std::string>{"a", "b"}));
  // A close from a dialog that is not queued, on an empty queue.
  close();
  EXPECT_EQ(scene.emptied, 2);
}

TEST_F(UIQueueTest, ASameKeyIsQueuedOnceAndPositionsInsert) {
  queue->queueshow(dialog("a"), show("a"), "checkin");
  queue->queueshow(dialog("again"), show("again"), "checkin");  // the showing one counts
  queue->queueshow(dialog("b"), show("b"));
  // Positions count from 1 and include the showing dialog: the queue is [a, b], so place 2 gives
  // [a, c, b].
  queue->queueshow(dialog("c"), show("c"), std::nullopt, 2);  // second place, right after the showing one
  EXPECT_EQ(queue->size(), 3);
  close();
  close();
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(UIQueueTest, QueuedDialogsStayAliveAndUnbindingStopsListening) {
  std::weak_ptr<engine::Node> waiting;
  {
    auto d = dialog("w");
    waiting = d;
    queue->queueshow(dialog("first"), show("first"));
    queue->queueshow(d, show("w"));
  }
  EXPECT_FALSE(waiting.expired());
  // The first close takes "first" out and shows "w"; the second takes "w" out, which drops the
  // queue's reference to it.
  close();
  close();
  EXPECT_TRUE(waiting.expired());  // released once it left the queue
  const int listeners = uifunc::listenerCount("QVDialog_onClose");
  scene.removeComponent(components::UIQueue::kName);
  EXPECT_EQ(uifunc::listenerCount("QVDialog_onClose"), listeners - 1);
  // Puts the component back so that `TearDown` has one to remove.
  queue = static_cast<components::UIQueue*>(scene.addComponent(components::UIQueue::kName));
}

TEST_F(UIQueueTest, ExportedOntoTheHost) {
  scene.call("queueshow", dialog("x"), show("x"));
  EXPECT_EQ(shown, (std::vector<std::string>{"x"}));
}

}  // namespace
