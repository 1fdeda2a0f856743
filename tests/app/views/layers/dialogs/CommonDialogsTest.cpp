// The framed panel, the yes/no dialog and the loading mask.
#include <gtest/gtest.h>

#include "app/QVView.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/LoadingMask.h"
#include "app/views/layers/uiDialog.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "support/LoggedTest.h"

namespace {

// Draws its own small images in a temporary folder, so sizes follow from numbers in the tests. The
// loading mask is a single shared object, so it is hidden before and after each test to keep one
// test's mask out of the next.
class CommonDialogsTest : public testsupport::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    // Replaces the search paths instead of adding to them, so the images written below are the
    // ones the dialogs find.
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    LoadingMask::getInstance()->hide();
    // The frame image's 120 by 90 is the smallest panel size that the first test expects.
    writePng("img/levelui/tankuanggezi.png", 120, 90, {200, 180, 150, 255});
    writePng("img/pattern_sajinxuanzhi.png", 16, 16, {20, 20, 20, 255});
  }
  void TearDown() override {
    LoadingMask::getInstance()->hide();
    LoggedTest::TearDown();
  }
};

TEST_F(CommonDialogsTest, PanelIsNeverSmallerThanItsFrame) {
  // Both sides are below the frame's size, so both are raised: 50 to 120 and 40 to 90.
  auto small = uiDialog::create({50, 40});
  EXPECT_EQ(small->getContentSize(), (engine::Size{120, 90}));
  auto big = uiDialog::create({540, 256});
  EXPECT_EQ(big->getContentSize(), (engine::Size{540, 256}));
  EXPECT_EQ(big->getChildByName("pattern")->getContentSize(), (engine::Size{540, 256}));
  // The frame lies over the pattern.
  EXPECT_EQ(big->getChildren().back()->getName(), "frame");
}

TEST_F(CommonDialogsTest, ConfirmRunsItsActionThenClosesAndCancelOnlyCloses) {
  auto* scene = runScene();
  int confirmed = 0;
  auto dialog = QVView::make<uiDialogConfirm>();
  dialog->setText("确定要重新开始吗？");
  // The action captures the local pointer by reference, so the dialog does not own itself through
  // its own callback.
  dialog->setOnConfirm([&] {
    ++confirmed;
    EXPECT_NE(dialog->getParent(), nullptr);  // closes after the action
  });
  ASSERT_TRUE(dialog->show());
  ASSERT_NE(dialog->lbl(), nullptr);
  EXPECT_EQ(dialog->lbl()->getString(), "确定要重新开始吗？");
  EXPECT_EQ(dialog->btnHoldon()->getContentSize(), (engine::Size{540, 256}));

  // Cancel left of confirm, 60 apart, bottoms at 15 % of the panel.
  auto* confirm = dialog->findDescendantByName("btnConfirm");
  auto* cancel = dialog->findDescendantByName("btnCancel");
  ASSERT_NE(confirm, nullptr);
  ASSERT_NE(cancel, nullptr);
  const engine::Rect rc = confirm->getBoundingBox(), rl = cancel->getBoundingBox();
  // Measured from edge to edge, so the gap stays 60 whatever the width of the buttons.
  EXPECT_NEAR(rc.getMinX() - rl.getMaxX(), 60.f, 1e-3);
  const engine::Vec2 confirmMid = confirm->convertToWorldSpace({rc.size.width / 2, rc.size.height / 2});
  // The 256 high panel is centred at 640, so its bottom is at 512. 15 percent of 256 is 38.4, and
  // 30 is half the button's height, which puts the middle at 580.4.
  EXPECT_NEAR(confirmMid.y, 640.f - 128.f + 256.f * 0.15f + 30.f, 1e-2);

  tap(confirmMid);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(dialog->getParent(), nullptr);

  // A dialog with no action closes on either button, taps elsewhere do nothing.
  auto plain = QVView::make<uiDialogConfirm>();
  plain->show();
  tap({10, 10});
  EXPECT_EQ(plain->getParent(), scene);
  // The panel size and layout are the same for each of these dialogs, so the point found for the
  // first one hits the confirm button here, and 250 to its left hits cancel.
  tap(confirmMid);
  EXPECT_EQ(plain->getParent(), nullptr);
  auto other = QVView::make<uiDialogConfirm>();
  other->show();
  tap(confirmMid - engine::Vec2{250.f, 0.f});
  EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(CommonDialogsTest, MaskFadesInAfterItsDelayAndGoesAfterItsDuration) {
  auto* scene = runScene();
  auto* mask = LoadingMask::getInstance();
  // The two numbers are the delay and the duration. The mask stays hidden until 0.5 s, is faded in
  // by 0.8 s, waits until 0.9 s and is gone by 1.25 s. The duration is shorter than the 0.3 s
  // fade, so the minimum wait of 0.1 s applies.
  mask->show({0.5f, 0.2f});
  ASSERT_NE(mask->mask(), nullptr);
  mask->show();  // ignored while showing
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_FALSE(mask->mask()->isVisible());
  tick(0.05f, 11);  // 0.55 s: visible and fading in
  EXPECT_TRUE(mask->mask()->isVisible());
  EXPECT_LT(mask->mask()->getOpacity(), 180);
  tick(0.05f, 6);  // 0.85 s: faded in, waiting max(0.2 - 0.3, 0.1) s
  EXPECT_EQ(mask->mask()->getOpacity(), 180);
  tick(0.05f, 2);  // 0.95: the short wait is over, fading out
  EXPECT_LT(mask->mask()->getOpacity(), 180);
  EXPECT_TRUE(mask->isShowing());
  tick(0.05f, 6);  // 1.25 s
  EXPECT_FALSE(mask->isShowing());
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(CommonDialogsTest, MaskWithoutDurationStaysUntilHiddenAndTakesTouches) {
  auto* scene = runScene();
  int below = 0;
  // A button as large as the screen lies under the mask and counts the taps that get through to
  // it.
  auto under = qv::ui::newButtonForSize({720, 1280}, [&](auto*, auto, const auto&) { ++below; });
  qv::ui::addTo(under, scene, {0, 0});
  auto* mask = LoadingMask::getInstance();
  mask->show();
  // Five seconds pass without a duration having been given, so the mask must not leave by itself.
  tick(0.5f, 10);
  EXPECT_TRUE(mask->isShowing());
  EXPECT_EQ(mask->mask()->getOpacity(), 180);
  tap({360, 640});
  EXPECT_EQ(below, 0);
  mask->hide();
  mask->hide();  // only clears the flag
  EXPECT_FALSE(mask->isShowing());
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  // The same tap now reaches the button, which shows that it was the mask that held the first one
  // back.
  tap({360, 640});
  EXPECT_EQ(below, 1);
}

}  // namespace
