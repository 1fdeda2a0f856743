// The loading factory's table, the loading layer's ticker, loads and single
// completion, and the application object entering scenes through it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/AudioHelper.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLoading.h"
#include "app/views/layers/uiLoadingFactory.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/EngineFixture.h"
#include "support/GameLog.h"
#include "support/RecordingAudio.h"

namespace {
class sMainEasy : public BaseScene {};
class sMoshenTower : public BaseScene {};
}  // namespace

// Registration makes the classes reachable by name, which is how enterSceneWithOptions is asked
// for them.
QV_REGISTER_VIEW(sMainEasy)
QV_REGISTER_VIEW(sMoshenTower)

namespace {

// A layer of mode 0 that lets the test report a load by hand.
class ProbeNM0 : public uiLoadingGameNM0 {
 public:
  using uiLoadingGameNM0::uiLoadingGameNM0;
  // Counts one load as finished without any file behind it, so a test can stop at a chosen point
  // short of totalnum().
  void reportOne() { _onLoadingUpdated(); }
};

// Runs loading layers against a temporary package, with switches kept in memory and audio calls
// recorded instead of played. Two things move a layer on, its loads and its ticker, and the
// helpers let a test drive them separately.
class LoadingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The store is shared by the whole process, so it is emptied before and after each test.
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.file("pkg/")});
    // The package is pkg/ alone, not the game's own.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(tmp_.file("pkg/"));
    rec_ = testsupport::recordGameAudio();
    uiLoadingFactory::install();
    scene_ = runScene();
  }
  void TearDown() override {
    // The factory hook and the audio backend are global and would outlive the fixture, so both are
    // reset here.
    AppBase::setLoadingFactory({});
    engine::audio::setBackend(nullptr);
    EngineTest::TearDown();
    // The store is detached only after the base teardown, so that objects leaving with the scene
    // can still read their switches.
    GlobalSwitch::setMemKV(nullptr);
    MemKV::shared().clear();
  }
  // Lets every asynchronous load finish and delivers the reports.
  void deliverLoads() {
    engine::TextureCache::getInstance()->waitForPendingLoads();
    // The zero step delivers the reports without moving the ticker on.
    tick(0.f);
  }
  // The returned pointer shares ownership, so a test can still question the layer after it has
  // left the scene. A null callback is allowed.
  template <class T>
  std::shared_ptr<T> show(nlohmann::json options, std::function<void()> cb) {
    auto layer = QVView::make<T>(std::move(options), std::move(cb));
    qv::ui::addToCenter(layer, scene_);
    return layer;
  }
  // Wraps a minimal level row the way the scenes pass it: level(9, "music/bgm9") gives {"conf":
  // {"gamemode": 9, "music": "music/bgm9"}}. With no music the key is left out altogether, not
  // stored empty.
  static nlohmann::json level(int mode, std::string music = "") {
    nlohmann::json conf{{"gamemode", mode}};
    if (!music.empty()) conf["music"] = music;
    return {{"conf", conf}};
  }
  engine::audio::RecordingBackend* rec_ = nullptr;
  engine::Scene* scene_ = nullptr;
};

// An empty optional means the scene is entered without a loading layer. Some names settle the
// class alone, as sGameNewbie does; others need the row's mode, so sGame with mode 1 gives
// uiLoadingGameNM1. sGameLG gets no layer even with mode 0, which does have a class. A mode stored
// as the string "3" does not count as a mode.
TEST_F(LoadingTest, SceneNamesChooseTheirLoadingClass) {
  struct Case {
    std::string scene;
    nlohmann::json options;
    std::optional<std::string> cls;
  };
  const nlohmann::json none = nlohmann::json::object();
  const Case cases[] = {
      {"sGame", level(1), "uiLoadingGameNM1"},
      {"sGame2", level(2), "uiLoadingGameNM2"},
      {"sGame5", level(5), "uiLoadingGameNM5"},
      {"sGame6", level(6), "uiLoadingGameNM6"},
      {"sGameWkNormal", level(3), "uiLoadingGameNM3"},
      {"sGameWkSkill", level(4), "uiLoadingGameNM4"},
      {"sGameNewbie", none, "uiLoadingGameNM14"},
      {"sGameHedao10", none, "uiLoadingGameNM11"},
      {"sGameHedao10WkSkill", none, "uiLoadingGameNM11"},
      {"sGameHuanghou", none, "uiLoadingGameNM7"},
      {"sGameHuanghouWkNormal", none, "uiLoadingGameNM7"},
      {"sGame9", none, "uiLoadingGameNM9"},
      {"sGame10", none, "uiLoadingGameNM10"},
      {"sGame10WkNormal", none, "uiLoadingGameNM10"},
      {"sGame12", none, "uiLoadingGameNM12"},
      {"sGame13", none, "uiLoadingGameNM13"},
      {"sMainEasy", none, "uiLoadingMain"},
      {"sMainEasy2", none, "uiLoadingMain"},
      {"sGameLG", level(0), std::nullopt},
      {"sGameLGHedao10", none, std::nullopt},
      {"sGameLGHuanghou", none, std::nullopt},
      {"sMoshenTower", none, std::nullopt},
      {"sGame9WkNormal", none, std::nullopt},
      // A level row with no usable mode, or a mode with no class: no layer.
      {"sGame", none, std::nullopt},
      {"sGame", level(8), std::nullopt},
      {"sGameWkNormal", {{"conf", {{"gamemode", "3"}}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " " + c.options.dump());
    EXPECT_EQ(uiLoadingFactory::loadingClassFor(c.scene, c.options), c.cls);
  }
  // Every class of the table makes a layer of its own class.
  for (const auto& name : uiLoadingFactory::classNames()) {
    // Each class gets the same mode 0 row, which shows that create goes by the class name and not
    // by the mode in the row.
    auto layer = uiLoadingFactory::create(name, level(0), nullptr);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->hostClassName(), name);
  }
  // Modes 0 to 7 and 9 to 14 make 14 classes, and uiLoadingMain is the fifteenth. Mode 8 has none,
  // hence the null below.
  EXPECT_EQ(uiLoadingFactory::classNames().size(), 15u);
  EXPECT_EQ(uiLoadingFactory::create("uiLoadingGameNM8", level(8), nullptr), nullptr);
}

TEST_F(LoadingTest, DoLoadingDropsUnusedFramesAndShowsTheLayerOrCallsAtOnce) {
  auto tex = engine::TextureCache::getInstance()->addImage(writePng("f.png", 4, 4, {1, 2, 3, 255}));
  // Nothing but the cache holds this frame once the call returns, so it counts as unused and
  // doLoading has to drop it. The texture stays alive through tex.
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(tex, {0, 0, 2, 2}), "spare");
  qvFrameAutoReloader::getInstance()->addFrames("spsheet/none.plist");

  int calls = 0;
  // This scene has no loading class, so the callback runs inside the call itself.
  uiLoadingFactory::doLoading("sMoshenTower", nlohmann::json::object(), [&] { ++calls; });
  EXPECT_EQ(calls, 1);  // before doLoading returned
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("spare"), nullptr);
  EXPECT_EQ(qvFrameAutoReloader::getInstance()->size(), 0u);
  // Taken before two calls, of which only the second may add a child. The later check for before +
  // 1 therefore also proves that the call without a layer left the scene alone.
  const std::size_t before = scene_->getChildrenCount();
  uiLoadingFactory::doLoading("sMoshenTower", nlohmann::json::object());  // the default callback

  uiLoadingFactory::doLoading("sGameHedao10WkSkill", level(11), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(scene_->getChildrenCount(), before + 1);
  auto* layer = dynamic_cast<uiLoadingGameNM11*>(scene_->getChildren().back().get());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->conf(), level(11)["conf"]);
  EXPECT_EQ(layer->getPosition(),
            engine::Vec2(director().getVisibleSize().width / 2, director().getVisibleSize().height / 2));
  // Completion needs both the loads and the ticker, so each round serves both. Twenty rounds of
  // 0.05 make up one second at most.
  for (int i = 0; i < 20; ++i) {
    deliverLoads();
    tick(0.05f);
  }
  EXPECT_EQ(calls, 2);
  // The raw pointer is still good here because a finished layer stays in the scene until something
  // removes it.
  EXPECT_TRUE(layer->isDone());
}

TEST_F(LoadingTest, TickerShowsItsStepsAndCompletionFollowsItsLastStep) {
  // The step count is random between 4 and 8. Seeds are tried until both ends of the range have
  // turned up, and each count met on the way is checked once.
  std::set<int> seen;
  for (std::uint32_t seed = 1; seed < 400 && !(seen.count(4) && seen.count(8)); ++seed) {
    engine::random::seed(seed);
    int done = 0;
    // The base class loads nothing: the ticker alone decides.
    auto layer = show<uiLoading>(nlohmann::json::object(), [&] { ++done; });
    const int n = layer->tickerSteps();
    ASSERT_GE(n, 4);
    ASSERT_LE(n, 8);
    // A count already checked is dropped before any frame runs, so its callback never fires.
    if (seen.count(n)) {
      layer->removeFromParent();
      continue;
    }
    seen.insert(n);
    SCOPED_TRACE(n);
    // The first text is there before any tick; it belongs to step 0 and reads 1%.
    std::vector<std::string> shown{layer->lblLoading()->getString()};
    // There are n texts but only n - 1 ticks between them, and the ticker must not call itself
    // done before the last of those ticks.
    for (int k = 1; k < n; ++k) {
      EXPECT_FALSE(layer->actionDone());
      tick(uiLoading::kTickerStep);
      shown.push_back(layer->lblLoading()->getString());
    }
    std::vector<std::string> expected;
    // Step k of n shows the whole part of 1 + 100k/n. With n = 8, step 1 gives 13.5 and shows 13,
    // and step 7 gives 88.5 and shows 88; with n = 4, step 3 gives exactly 76.
    for (int k = 0; k < n; ++k)
      expected.push_back(fmt::format("加载{}%", static_cast<int>(std::floor(1 + k * 100.0 / n))));
    EXPECT_EQ(shown, expected);
    if (n == 8) {
      EXPECT_EQ(shown, (std::vector<std::string>{"加载1%", "加载13%", "加载26%", "加载38%", "加载51%", "加载63%",
                                                 "加载76%", "加载88%"}));
    }
    if (n == 4) {
      EXPECT_EQ(shown.back(), "加载76%");
    }
    EXPECT_TRUE(layer->actionDone());
    // The result is an optional, empty while loads are outstanding. A layer with nothing to load
    // reports true from the start, which leaves the ticker as the only thing to wait for.
    EXPECT_EQ(layer->loadingDone(), true);
    EXPECT_EQ(done, 0);  // the per-frame check ran before the last step in that frame
    tick(0.016f);
    EXPECT_EQ(done, 1);
    tick(0.016f, 30);
    EXPECT_EQ(done, 1);  // once, though the check keeps running
    layer->removeFromParent();
  }
  // Fails if the seeds ran out before both 4 and 8 came up, since the checks in the loop would
  // then have missed an end of the range.
  EXPECT_TRUE(seen.count(4) && seen.count(8));
}

// Only one image, one voice and one music file exist in the package. A missing file must still be
// counted as reported, or loadednum() would stop short of 66 and the game would never start.
TEST_F(LoadingTest, MissingFilesStillReportAndCompleteOnce) {
  testsupport::GameLog log(tmp_.file("log"));
  writePng("pkg/res/img/xian.png", 4, 4, {9, 9, 9, 255});
  tmp_.write("pkg/music/huangzi8.m4a", "x");
  tmp_.write("pkg/music/bgm9.m4a", "x");
  int done = 0;
  auto layer = show<uiLoadingGameNM9>(level(9, "music/bgm9"), [&] { ++done; });
  // 63 images (three, the heads-up's and the item buttons'), the level menu,
  // the mode's sheet and name cards
  EXPECT_EQ(layer->totalnum(), 66);
  EXPECT_FALSE(layer->loadingDone().has_value());
  deliverLoads();
  EXPECT_EQ(layer->loadednum(), 66);
  EXPECT_EQ(layer->loadingDone(), true);
  EXPECT_EQ(layer->lblLoading()->getString(), "加载100%");
  EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(tmp_.file("pkg/res/img/xian.png")), nullptr);
  // The loads are complete, but the callback also waits for the ticker; half a second of frames
  // covers it. The second half second shows that it does not fire again.
  tick(0.05f, 10);
  EXPECT_EQ(done, 1);
  tick(0.05f, 10);
  EXPECT_EQ(done, 1);

  // Sounds: found ones preloaded, missing ones reported and skipped.
  EXPECT_NE(std::find(rec_->calls.begin(), rec_->calls.end(), "preloadEffect " + tmp_.file("pkg/music/huangzi8.m4a")),
            rec_->calls.end());
  EXPECT_NE(std::find(rec_->calls.begin(), rec_->calls.end(), "preloadMusic " + tmp_.file("pkg/music/bgm9.m4a")),
            rec_->calls.end());
  EXPECT_TRUE(log.mentions("uiLoadingGameNM9::_load - load music [bgm9]"));
  EXPECT_TRUE(log.mentions("pluginAudio::effect not exists!\",\"huangzi1024\""));
  EXPECT_TRUE(log.mentions("uiLoadingGameNM9::_load - load plist [spsheet/namecard9]"));
  EXPECT_TRUE(log.mentions("uiLoadingGameNM9::_onLoadingUpdated:66/66"));
  // The log gives a second proof of single completion, independent of the callback's counter.
  EXPECT_EQ(log.count("uiLoadingGameNM9::_onLoadingDone"), 1);
}

TEST_F(LoadingTest, LabelShowsWholePercentagesOfTheLoads) {
  auto layer = show<ProbeNM0>(level(0), nullptr);
  ASSERT_EQ(layer->totalnum(), 84);
  // No frame runs in this test, so the reports of the real loads, which arrive on a tick, cannot
  // mix with the ones made by hand.
  for (int i = 0; i < 5; ++i) layer->reportOne();
  EXPECT_EQ(layer->lblLoading()->getString(), "加载5%");  // 5.95 cut to its whole part
  layer->reportOne();
  // Six of 84 is 7.14, so the label goes from 5 straight to 7. Percentages follow the loads and
  // may skip values.
  EXPECT_EQ(layer->lblLoading()->getString(), "加载7%");
  EXPECT_FALSE(layer->loadingDone().has_value());
}

// The png and plist counts together are the totalnum() seen in the tests above: 81 + 3 = 84 for
// uiLoadingGameNM0 and 63 + 3 = 66 for uiLoadingGameNM9. Effects and music are listed but not
// counted there, so a new image or sheet changes both places.
TEST_F(LoadingTest, PreloadListsOfTheClasses) {
  struct Case {
    std::string cls;
    std::size_t png, plist, effect;
    std::vector<std::string> music;
  };
  const Case cases[] = {
      {"uiLoadingGameNM0", 81, 3, 13, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM1", 83, 3, 13, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM2", 81, 3, 13, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM4", 83, 3, 12, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM5", 68, 3, 14, {"music/m"}},
      {"uiLoadingGameNM6", 81, 3, 13, {"music/m"}},
      {"uiLoadingGameNM7", 83, 3, 13, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM9", 63, 3, 12, {"music/m"}},
      {"uiLoadingGameNM11", 83, 3, 15, {"music/m", "music/zhousai", "music/jiqiaosai"}},
      {"uiLoadingGameNM12", 68, 7, 21, {"music/m"}},
      {"uiLoadingGameNM13", 69, 7, 21, {"music/m"}},
      {"uiLoadingGameNM14", 70, 3, 6, {"music/m"}},
      {"uiLoadingMain", 57, 3, 16, {"music/main"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    // The same row goes to each class, so differences in the lists come from the class.
    // uiLoadingMain ignores the row's music and lists its own.
    auto layer = uiLoadingFactory::create(c.cls, level(0, "music/m"), nullptr);
    auto res = layer->_getResourcesToLoad();
    ASSERT_TRUE(res.has_value());
    EXPECT_EQ(res->png.size(), c.png);
    EXPECT_EQ(res->plist.size(), c.plist);
    EXPECT_EQ(res->effect.size(), c.effect);
    EXPECT_EQ(res->music, c.music);
  }
  auto nm0 = uiLoadingFactory::create("uiLoadingGameNM0", level(0), nullptr)->_getResourcesToLoad();
  // Samples by name, because the counts alone would not notice one image swapped for another.
  for (const char* name : {"levelui/gezi", "xian", "levelui/shan", "cellBgWkSkill", "unlock/godness_unlocked_davuduzi",
                           "unlock/gongdian_11", "unlock/ending_unlocked_cloud_left", "unlock/xinguankajiesuo",
                           "levelui/jindutiao", "daoju/hm_1", "daoju/ss_2"})
    EXPECT_NE(std::find(nm0->png.begin(), nm0->png.end(), name), nm0->png.end()) << name;
  // A name that must stay out, so a numbered range that wrongly starts at 0 is caught.
  EXPECT_EQ(std::find(nm0->png.begin(), nm0->png.end(), "unlock/gongdian_0"), nm0->png.end());
  EXPECT_EQ(nm0->plist, (std::vector<std::string>{"spsheet/levelmenu", "spsheet/0", "spsheet/namecard0"}));
  EXPECT_EQ(nm0->effect.front(), "davuduzi8");
  // The voices start at 8; doubling eight times gives 2048, which is why it sits at index 8.
  EXPECT_EQ(nm0->effect[8], "davuduzi2048");
  auto nm12 = uiLoadingFactory::create("uiLoadingGameNM12", level(12), nullptr)->_getResourcesToLoad();
  EXPECT_EQ(nm12->music, std::vector<std::string>{});  // a level row without music
  auto main = uiLoadingFactory::create("uiLoadingMain", nlohmann::json::object(), nullptr);
  EXPECT_EQ(main->_getResourcesLevelUis().size(), 54u);
  // Checking a position pins the order of the list as well as its content.
  EXPECT_EQ(main->_getResourcesToLoad()->png[3], "levelui/anniugezi_2");
}

// Follows both ways into a scene through the application: a direct switch when there is no loading
// class, and otherwise a layer on the old scene, which keeps running until the layer completes.
TEST_F(LoadingTest, TheApplicationEntersMainScreensThroughTheLoadingLayer) {
  AppBase app;
  app.enterSceneWithOptions("sMoshenTower");
  tick(0.f);
  ASSERT_NE(director().getRunningScene(), scene_);  // no layer: switched at once
  engine::Scene* tower = director().getRunningScene();

  app.enterSceneWithOptions("sMainEasy");
  tick(0.f);
  // The request alone must not switch scenes; the tower stays on screen beneath the layer.
  EXPECT_EQ(director().getRunningScene(), tower);
  uiLoadingMain* layer = nullptr;
  for (const auto& c : tower->getChildren())
    if (auto* l = dynamic_cast<uiLoadingMain*>(c.get())) layer = l;
  ASSERT_NE(layer, nullptr);
  // A weak pointer watches the layer without keeping it alive; a shared one would make the expiry
  // check below fail.
  std::weak_ptr<engine::Node> weak = layer->getPtr();
  // Stops as soon as the scene changes, with a limit of 20 rounds so that a layer that never
  // completes fails the test instead of hanging it.
  for (int i = 0; i < 20 && director().getRunningScene() == tower; ++i) {
    deliverLoads();
    tick(0.05f);
  }
  // The old scene may be destroyed by now, so tower is only compared as an address and must not be
  // dereferenced.
  EXPECT_NE(director().getRunningScene(), tower);
  EXPECT_TRUE(weak.expired());  // gone with the old scene
}

}  // namespace
