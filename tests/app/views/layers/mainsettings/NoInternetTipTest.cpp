// The no-network notice: opened by a refused network check, closed by a tap
// outside its card or by "我知道了", never by a tap on the card; nothing
// below it can be reached while it is open.
#include <gtest/gtest.h>

#include "MainSettingsWorld.h"
#include "app/model/player/User.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiNoInternetTip.h"
#include "engine/ui/RichText.h"

namespace {

class NoInternetTipTest : public mainsettings::MainSettingsWorld {
 protected:
  void SetUp() override {
    MainSettingsWorld::SetUp();
    registerPlayer();
    uifunc::setNoInternetTipFactory([](const std::string& text) { return uiNoInternetTip::create(text); });
    uifunc::setNetworkChecker([this] { return connected; });
    // A button under the notice, to see whether taps reach the scene.
    auto under = qv::ui::newButtonForSize({720, 1280}, [this](auto*, auto, const std::any&) { ++underTaps; });
    qv::ui::addToCenter(under, scene);
  }
  void TearDown() override {
    uifunc::setNoInternetTipFactory(nullptr);
    uifunc::setNetworkChecker(nullptr);
    MainSettingsWorld::TearDown();
  }
  uiNoInternetTip* check(const std::string& text, bool* ran) {
    uifunc::checkInternetConn(text, [ran] { *ran = true; });
    tick(0.f);
    return dynamic_cast<uiNoInternetTip*>(find("uiNoInternetTip"));
  }
  bool connected = false;
  int underTaps = 0;
};

TEST_F(NoInternetTipTest, ARefusedCheckShowsTheNoticeAndRunsNothing) {
  // No network; then a network but no archive fetched in this run.
  for (bool net : {false, true}) {
    connected = net;
    bool ran = false;
    auto* tip = check("您必须联网才能拜神", &ran);
    ASSERT_NE(tip, nullptr) << net;
    EXPECT_FALSE(ran);
    auto* text = dynamic_cast<engine::ui::RichText*>(tip->label());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(uiNoInternetTip::markup(tip->text()), "<div fontcolor=#000000>您必须联网才能拜神</div>");
    // The text hangs 45 below the card's top edge, inside the card.
    const engine::Vec2 top = qv::ui::worldPositionAt(text, {0.5f, 1.f});
    const engine::Vec2 cardTop = qv::ui::worldPositionAt(tip->layout(), {0.5f, 1.f});
    EXPECT_NEAR(top.y, cardTop.y - 45, 0.5);
    EXPECT_NEAR(top.x, cardTop.x, 0.5);
    tip->onQuit();
    tick(0.f);
  }
  // Connected with the archive: the action runs, no notice.
  connected = true;
  CurUser->setHasDownloadedArchive(true);
  bool ran = false;
  EXPECT_EQ(check("x", &ran), nullptr);
  EXPECT_TRUE(ran);
}

TEST_F(NoInternetTipTest, TapsOnTheCardStayTapsElsewhereCloseAndNothingBelowIsReached) {
  bool ran = false;
  auto* tip = check("您必须联网才能拜神", &ran);
  ASSERT_NE(tip, nullptr);
  // The card, beside the button.
  const engine::Vec2 cardLeft = qv::ui::worldPositionAt(tip->card(), {0.1f, 0.5f});
  tap(cardLeft);
  EXPECT_NE(find("uiNoInternetTip"), nullptr);
  // Outside the card.
  tap({360, 100});
  EXPECT_EQ(find("uiNoInternetTip"), nullptr);
  EXPECT_EQ(underTaps, 0);

  tip = check("再试", &ran);
  ASSERT_NE(tip, nullptr);
  tapNode(uifunc::findNodeByName(tip->layout(), "btnBackToMain"));
  EXPECT_EQ(find("uiNoInternetTip"), nullptr);
  EXPECT_EQ(underTaps, 0);
  tap({360, 100});
  EXPECT_EQ(underTaps, 1) << "the scene answers again once the notice is gone";
}

TEST_F(NoInternetTipTest, ALongTextWrapsWithinTheCard) {
  bool ran = false;
  std::string text;
  for (int i = 0; i < 12; ++i) text += "您必须联网才能拜神";
  auto* tip = check(text, &ran);
  ASSERT_NE(tip, nullptr);
  EXPECT_LE(tip->label()->getContentSize().width, tip->layout()->getContentSize().width * 0.9f + 0.5f);
  EXPECT_GT(tip->label()->getContentSize().height, 60.f);
}

}  // namespace
