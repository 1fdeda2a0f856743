// Two-state content buttons, the clipped panel, the missing-art button face
// and the real network checker behind the network guard.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/draw/ClippingNode.h"
#include "support/EngineFixture.h"

namespace {

using engine::Size;
using Type = engine::ui::Widget::TouchEventType;

// A test starts with no images at all. One that needs real art writes the PNG before it builds the
// control; the others see what the helpers do when art is missing.
class uifuncButtonsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    // The package is the temporary folder alone, not the game's own art.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(tmp_.path());
  }
};

// The caption is handed to the button at creation but joins a face only about 0.1 s later: not yet
// at 0.05 s, there at 0.11 s. From then on it changes parent with the face that shows, so code
// that looks for it must first let that time pass.
TEST_F(uifuncButtonsTest, ContentRidesTheFaceOfTheTouch) {
  writePng("img/levelui/btn_1.png", 80, 40, {200, 200, 200, 255});
  writePng("img/levelui/btn_2.png", 80, 40, {100, 100, 100, 255});
  auto* scene = runScene();
  std::vector<Type> heard;
  std::any seen;
  auto label = engine::Node::create();
  label->setContentSize({20, 10});
  auto button = uifunc::btn2(
      [&](engine::ui::Widget*, Type t, const std::any& ud) {
        heard.push_back(t);
        seen = ud;
      },
      std::string("ud"), label);
  EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
  EXPECT_FALSE(button->isScale9Enabled());
  qv::ui::addTo(button, scene, kvq::AP_BL, {0, 0});
  EXPECT_EQ(label->getParent(), nullptr);
  tick(0.05f);
  EXPECT_EQ(label->getParent(), nullptr);
  tick(0.06f);
  ASSERT_EQ(label->getParent(), button->getRendererNormal());
  // The face is 80 by 40 with its centre at (40, 20). The caption sits 5 above the centre on the
  // normal face, at 25, and 5 below it on the pressed one, at 15.
  EXPECT_NEAR(label->getPositionX(), 40, 1e-3);
  EXPECT_NEAR(label->getPositionY(), 25, 1e-3);

  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(1, {40, 20});
  EXPECT_EQ(label->getParent(), button->getRendererClicked());
  EXPECT_NEAR(label->getPositionY(), 15, 1e-3);
  d.handleTouchMoved(1, {300, 300});  // the finger left: the normal face shows
  EXPECT_EQ(label->getParent(), button->getRendererNormal());
  d.handleTouchMoved(1, {41, 20});
  EXPECT_EQ(label->getParent(), button->getRendererClicked());
  d.handleTouchEnded(1, {41, 20});
  EXPECT_EQ(label->getParent(), button->getRendererNormal());
  EXPECT_NEAR(label->getPositionY(), 25, 1e-3);
  // The press, the two moves and the changes of face stay inside the button; the callback hears
  // the release only.
  EXPECT_EQ(heard, (std::vector<Type>{Type::ENDED}));
  // any_cast needs the exact type, so the user data has to go in as a std::string; a bare literal
  // would make this throw.
  EXPECT_EQ(std::any_cast<std::string>(seen), "ud");

  // A given size turns on nine-slice scaling and replaces the size of the image; the first button,
  // built without one, kept its 80 by 40. A null callback is accepted.
  auto sized = uifunc::btnt(nullptr, {}, "开始", Size{200, 70});
  EXPECT_TRUE(sized->isScale9Enabled());
  EXPECT_EQ(sized->getContentSize(), (Size{200, 70}));
  tick(0.1f);
  auto* face = sized->getRendererNormal();
  ASSERT_EQ(face->getChildrenCount(), 1u);
  auto* text = dynamic_cast<engine::Label*>(face->getChildren()[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "开始");

  // The image is named without the img folder and the extension. Picture and text are packed into
  // one QVLayout, so the face still carries a single child that can move between faces.
  auto withImage = uifunc::btn2it(nullptr, {}, "levelui/btn_1", "图", std::nullopt);
  tick(0.1f);
  ASSERT_EQ(withImage->getRendererNormal()->getChildrenCount(), 1u);
  auto* row = dynamic_cast<QVLayout*>(withImage->getRendererNormal()->getChildren()[0].get());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getChildrenCount(), 2u);
  EXPECT_GT(row->getContentSize().width, 90.f);  // 80 of image, 10 of gap, the label
}

TEST_F(uifuncButtonsTest, ButtonWithoutArtShowsItsLabelledSquare) {
  auto button = uifunc::btnt(nullptr, {}, "开始");
  // With neither art nor a size to go by, the button falls back to 100 by 100, so it keeps an area
  // on screen.
  EXPECT_EQ(button->getContentSize(), (Size{100, 100}));
  auto* square = button->getChildByName(qv::ui::kMissingFaceName);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->getContentSize(), (Size{100, 100}));
  // This helper brings its own size, 190 by 60, and the replacement square takes that instead of
  // the 100 by 100 fallback.
  auto stretched = uifunc::btnBlue("好", nullptr);
  auto* wide = stretched->getChildByName(qv::ui::kMissingFaceName);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->getContentSize(), (Size{190, 60}));
  auto* name = dynamic_cast<engine::Label*>(wide->getChildByName("__missing_image"));
  ASSERT_NE(name, nullptr);
  // The label shows the image name as the helper asked for it, without folder or extension, which
  // tells which file is absent. It is centred: 190 / 2 = 95.
  EXPECT_EQ(name->getString(), "levelui/anniugezi_3");
  EXPECT_NEAR(name->getPositionX(), 95, 1e-3);
}

TEST_F(uifuncButtonsTest, ClippedPanelLayers) {
  // No image exists yet at this point, and the panel still gets its size, its clip and its fill.
  auto panel = uifunc::cliplayer9("levelui/tankuang", {300, 200}, "plain");
  EXPECT_EQ(panel->getContentSize(), (Size{300, 200}));
  auto* clip = dynamic_cast<engine::ClippingNode*>(panel->getChildByName("clip"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getAlphaThreshold(), 0.f);
  auto* fill = dynamic_cast<engine::LayerColor*>(clip->getChildByName("fill"));
  ASSERT_NE(fill, nullptr);  // any other fill: a colour layer (random colour)
  EXPECT_EQ(fill->getContentSize(), (Size{300, 200}));
  // A colour passed in replaces the random one, which makes the fill's colour something a test can
  // compare.
  auto coloured = uifunc::cliplayer9("levelui/tankuang", {300, 200}, "x", engine::Color4B{1, 2, 3, 255});
  auto* own = coloured->getChildByName("clip")->getChildByName("fill");
  EXPECT_EQ(own->getColor(), (engine::Color3B{1, 2, 3}));
  // Written only now, so that the next panel is the first to find its frame image.
  writePng("img/levelui/tankuang.png", 40, 40, {0, 0, 0, 255});
  auto framed = uifunc::cliplayer9("levelui/tankuang", {300, 200}, "shallow");
  // The frame is 2 points wider and higher than the panel it surrounds.
  EXPECT_EQ(framed->getChildByName("frame")->getContentSize(), (Size{302, 202}));
  // The frame draws over the clipped fill.
  EXPECT_EQ(framed->getChildren().back()->getName(), "frame");
}

TEST_F(uifuncButtonsTest, TheGuardAsksTheRealCheckerByDefault) {
  GlobalSwitch::setMemKV(&MemKV::shared());
  // A null checker means the built-in one, which reads the kNetworkState switch from the store
  // attached above.
  uifunc::setNetworkChecker(nullptr);
  auto saved = CurUser;
  CurUser = std::make_shared<User>();
  // The guard needs a connection and a fetched archive. With the archive settled here, only the
  // switch decides the results below.
  CurUser->setHasDownloadedArchive(true);
  GlobalSwitch::setMem("kNetworkState", false);
  EXPECT_FALSE(uifunc::isNetworkAvailable());
  GlobalSwitch::setMem("kNetworkState", true);
  EXPECT_TRUE(uifunc::isNetworkAvailable());
  uifunc::setNetworkChecker([] { return false; });  // tests may still inject
  EXPECT_FALSE(uifunc::isNetworkAvailable());
  // The checker, the store and CurUser are global, so they are put back by hand. The checks above
  // are EXPECT and not ASSERT so that a failure still reaches these lines.
  uifunc::setNetworkChecker(nullptr);
  MemKV::shared().clear();
  GlobalSwitch::setMemKV(nullptr);
  CurUser = saved;
}

// Adds a two-row item table served from memory and a clean toast state. Both are global, so
// TearDown undoes them before the base fixture goes.
class uifuncRewardsTest : public uifuncButtonsTest {
 protected:
  void SetUp() override {
    uifuncButtonsTest::SetUp();
    ConfigManager::getInstance().setFileReader([](const std::string& path) -> std::optional<std::string> {
      // The item table has a different file name on each platform; both get the same rows, and
      // other files read as absent.
      if (path.find("daojuIOS") == std::string::npos && path.find("daojuAndroid") == std::string::npos)
        return std::nullopt;
      return R"([{"id": 101001001, "name": "鹤顶红", "price": 30}, {"id": 101001002, "name": "回梦仙丹", "price": 20}])";
    });
    Toast::reset();
  }
  void TearDown() override {
    ConfigManager::getInstance().setFileReader({});
    Toast::reset();
    uifuncButtonsTest::TearDown();
  }
  // The texts of the labels now on the scene.
  std::vector<std::string> texts(engine::Node* scene) {
    std::vector<std::string> out;
    // The filter lets only labels through, which is what makes the static_cast below valid.
    for (auto* n : uifunc::findNodes(scene, [](engine::Node* n) { return dynamic_cast<engine::Label*>(n); }))
      out.push_back(static_cast<engine::Label*>(n)->getString());
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(uifuncRewardsTest, RewardTipsFollowOneAnotherASecondApart) {
  auto* scene = runScene();
  // The delay follows the position in the list, one second for each place: the second record comes
  // at 2 s and the fourth at 4 s. The unknown third shows nothing but still uses up its second.
  // The steps below look at 1.9, 2.1, 3.1 and 4.1 s.
  uifunc::tipItems({{kvq::ITEMID_GOLD, 10}, {101001001, 1}, {999999999, 4}, {101001002, 2}});
  EXPECT_TRUE(has(texts(scene), "+10"));  // the gold tip at once
  tick(1.9f);
  EXPECT_FALSE(has(texts(scene), "获得鹤顶红x1"));
  tick(0.2f);  // the second record: after 2 s
  EXPECT_TRUE(has(texts(scene), "获得鹤顶红x1"));
  EXPECT_FALSE(has(texts(scene), "获得回梦仙丹x2"));
  tick(1.f);  // the fourth: after 4 s (the unknown third is skipped)
  EXPECT_FALSE(has(texts(scene), "获得回梦仙丹x2"));
  tick(1.f);
  EXPECT_TRUE(has(texts(scene), "获得回梦仙丹x2"));
}

TEST_F(uifuncRewardsTest, ItemToastsShowGoldKnownItemsAndNothingElse) {
  auto* scene = runScene();
  // Id and count arrive as loose JSON: an id written as a string is accepted, and 3.0 is printed
  // as 3.
  uifunc::toastItem(nlohmann::json("101001002"), nlohmann::json(3.0));
  EXPECT_TRUE(has(texts(scene), "获得回梦仙丹x3"));
  // Clears the first toast and its state, so the texts counted next come from the second call
  // alone.
  scene->removeAllChildren();
  Toast::reset();
  uifunc::toastItems({{kvq::ITEMID_GOLD, -5}, {123, 1}});
  const auto shown = texts(scene);
  EXPECT_TRUE(has(shown, "-5"));  // the gold tip; item 123 has no row
  // rfind with position 0 tests for a prefix, so this counts the labels that start like an item
  // toast.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& t) { return t.rfind("获得", 0) == 0; }), 0);
  uifunc::toastItem(nlohmann::json("many"), nlohmann::json(1));
  // An id that is not a number adds nothing: the one child left is the gold tip of the call
  // before.
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
