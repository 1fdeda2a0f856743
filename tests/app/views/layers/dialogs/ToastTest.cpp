// Toasts: the key rules, the path and the timings on the director's clock,
// and the shortcuts that reach them.
#include <gtest/gtest.h>

#include "app/views/kit/gUtils.h"
#include "app/views/layers/Toast.h"
#include "engine/Scene.h"
#include "support/LoggedTest.h"

namespace {

class ToastTest : public testsupport::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    Toast::reset();
    scene = runScene();
  }
  void TearDown() override {
    Toast::reset();
    LoggedTest::TearDown();
  }
  int toasts() const {
    int n = 0;
    for (const auto& c : scene->getChildren()) n += c->getName() == "Toast";
    return n;
  }
  engine::Scene* scene = nullptr;
};

TEST_F(ToastTest, RisesFadesAndGoesAfterItsTime) {
  engine::Node* box = Toast::makeText("获得元宝x5", 1.f);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getParent(), scene);
  EXPECT_EQ(box->getOpacity(), 0);
  EXPECT_FLOAT_EQ(box->getPositionY(), 0.f);  // top-centre on the bottom edge
  EXPECT_FLOAT_EQ(box->getAnchorPoint().y, 1.f);
  tick(0.2f, 2);
  tick(0.01f);
  EXPECT_EQ(box->getOpacity(), 128);
  EXPECT_NEAR(box->getPositionY(), 1280.f * 0.15f, 1e-2);
  EXPECT_NEAR(box->getPositionX(), 360.f, 1e-2);
  tick(0.5f, 2);  // 1.41 s: still up, fading has begun
  EXPECT_EQ(toasts(), 1);
  tick(0.3f);  // 1.71 s: gone
  EXPECT_EQ(toasts(), 0);
}

TEST_F(ToastTest, KeyRules) {
  // Same key twice: one toast; after it has gone (0.7 s + seconds) it shows again.
  EXPECT_NE(Toast::makeText("a", 1.f, "k"), nullptr);
  EXPECT_EQ(Toast::makeText("a", 1.f, "k"), nullptr);
  EXPECT_EQ(toasts(), 1);
  TOAST("a", 1.f, "k");  // the shortcut keeps the rule
  EXPECT_EQ(toasts(), 1);
  tick(0.5f, 4);
  EXPECT_FALSE(Toast::curKey().has_value());
  EXPECT_NE(Toast::makeText("a", 1.f, "k"), nullptr);

  // A keyed toast, one without key, the first key again: the third shows.
  tick(0.5f, 4);
  Toast::makeText("x", 1.f, "k");
  Toast::makeText("y");
  EXPECT_NE(Toast::makeText("x", 1.f, "k"), nullptr);
  EXPECT_EQ(toasts(), 3);

  // The end of any toast clears the key: a short toast ending frees the key
  // of a long keyed one still up.
  tick(0.5f, 4);
  Toast::makeText("short", 0.1f);
  Toast::makeText("long", 5.f, "long");
  EXPECT_EQ(Toast::makeText("long", 5.f, "long"), nullptr);
  tick(0.5f, 2);  // the short one is gone
  EXPECT_EQ(toasts(), 1);
  EXPECT_NE(Toast::makeText("long", 5.f, "long"), nullptr);
}

TEST_F(ToastTest, LeavingWithItsSceneClearsTheKey) {
  Toast::makeText("a", 3.f, "k");
  runScene();  // the scene goes away before the toast ends
  EXPECT_FALSE(Toast::curKey().has_value());
}

TEST_F(ToastTest, DelayedToastsComeLaterWithoutKey) {
  Toast::makeText("keyed", 5.f, "k");
  TOASTD("later", 1.f, 2.f);
  tick(0.05f, 39);
  EXPECT_EQ(toasts(), 1);
  tick(0.05f, 2);
  EXPECT_EQ(toasts(), 2);
  // The delayed one cleared the key; it lives 1.7 s.
  EXPECT_FALSE(Toast::curKey().has_value());
  tick(0.05f, 30);
  EXPECT_EQ(toasts(), 2);
  tick(0.05f, 6);
  EXPECT_EQ(toasts(), 1);
}

TEST_F(ToastTest, EmptyTextAndNoSceneShowNothingAndSayWhy) {
  Toast::makeText("up", 2.f, "k");
  EXPECT_EQ(Toast::makeText(""), nullptr);
  EXPECT_TRUE(logged("Toast.makeText - text is required"));
  EXPECT_EQ(Toast::curKey(), std::optional<std::string>("k"));  // untouched
  EXPECT_EQ(toasts(), 1);
  director().reset();
  EXPECT_EQ(Toast::makeText("nobody", 1.f, "other"), nullptr);
  EXPECT_TRUE(logged("Toast.makeText - no running scene"));
}

TEST_F(ToastTest, DLayerWrapsANodeOnItsOwnSize) {
  auto node = engine::Node::create();
  node->setContentSize({40, 30});
  auto layer = DLAYER(node, engine::Color4B{1, 2, 3, 4});
  EXPECT_EQ(node->getParent(), layer.get());
  EXPECT_FLOAT_EQ(layer->getContentSize().width, 40.f);
  EXPECT_EQ(layer->getParent(), nullptr);
}

}  // namespace
