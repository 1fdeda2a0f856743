// Views, scenes and the application object: hook order, creation by name,
// the Android back key, page views, pluginEvent clean-up, scroll positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/MyApp.h"
#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/db/GlobalSwitch.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/Clock.h"
#include "engine/Platform.h"
#include "engine/native/AppActivity.h"
#include "engine/native/NativeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "support/EngineFixture.h"
#include "support/GameLog.h"

namespace {

// One list shared by all the traced views, so the order of hooks across several views can be read
// from it. SetUp empties it, since a static outlives each test.
std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

// Writes each life-cycle hook to the shared trace. Where a hook also calls its base, the place of
// the entry matters: before the call, it precedes whatever the base does; after it, it follows.
class TracedView : public QVView {
 public:
  void afterCreate() override { trace().push_back("afterCreate"); }
  void onEnter() override {
    QVView::onEnter();
    trace().push_back("onEnter");
  }
  // Recorded before the base call, so that anything the base starts from here comes later in the
  // trace.
  void onEnterTransitionDidFinish() override {
    trace().push_back("onEnterTransitionDidFinish");
    QVView::onEnterTransitionDidFinish();
  }
  void setupUiOnEnterDidFinish() override { trace().push_back("setupUi"); }
  // Recorded before the base call, so a clean-up callback can tell from the last entry that the
  // exit had already begun.
  void onExit() override {
    trace().push_back("onExit");
    QVView::onExit();
  }
};

// These scenes add nothing to BaseScene; they differ only in name, which is what creation and
// platform choice go by.
class sTestScene : public BaseScene {};
class sMainEasy : public BaseScene {};
class sLoadGame : public BaseScene {};
class sOther : public BaseScene {};
class sBrokenScene : public BaseScene {
 public:
  // Throws from the constructor, so the name is registered but no object ever comes of it.
  sBrokenScene() { throw std::runtime_error("the board art is unreadable"); }
};

}  // namespace

// Ties each class to its name so that createView can find it. The unnamed namespace is closed
// around these lines and opened again after them; its classes remain visible here.
QV_REGISTER_VIEW(sTestScene)
QV_REGISTER_VIEW(sMainEasy)
QV_REGISTER_VIEW(sLoadGame)
QV_REGISTER_VIEW(sOther)
QV_REGISTER_VIEW(sBrokenScene)

namespace {

// Gives each test a clean memory store, a clock it sets by hand, and counters in place of ending
// the application and showing toasts.
class ViewsTest : public testsupport::EngineTest {
 protected:
  // The store is emptied and attached before a test makes an AppBase, because the main scene is
  // read from it when that object is made. The clock source and both handlers capture this
  // fixture, so TearDown has to take them away.
  void SetUp() override {
    EngineTest::SetUp();
    trace().clear();
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    wall_ = 0;
    engine::clock::setWallMillisSource([this] { return wall_; });
    engine::native::appactivity::setTerminateHandler([this] { ++terminated_; });
    engine::native::appactivity::setToastHandler([this](const std::string& t) { toasts_.push_back(t); });
  }
  // The reporter, the factory and the handlers can refer to the fixture or to locals of a finished
  // test, so they are cleared first. The memory store stays attached until the base has torn down,
  // so code that runs during that step still has it.
  void TearDown() override {
    BaseScene::setPageViewReporter({});
    AppBase::setLoadingFactory({});
    engine::clock::setWallMillisSource(nullptr);
    engine::native::appactivity::setTerminateHandler(nullptr);
    engine::native::appactivity::setToastHandler(nullptr);
    EngineTest::TearDown();
    GlobalSwitch::setMemKV(nullptr);
  }
  // The false marks the event as a release and not a press.
  void releaseKey(engine::KeyCode key) {
    engine::EventKeyboard e(key, false);
    director().getEventDispatcher().dispatchEvent(e);
  }
  // The test scene entered on Android and the back key released once, ten
  // seconds in.
  std::unique_ptr<AppBase> backPressedOnAndroid() {
    engine::platform::setCurrent(engine::platform::Kind::Android);
    auto app = std::make_unique<AppBase>();
    app->enterSceneWithOptionsDirectly("sTestScene");
    tick(0.f);
    wall_ = 10'000;
    releaseKey(engine::KeyCode::Back);
    return app;
  }
  // Milliseconds; the clock stands still unless a test changes this.
  std::int64_t wall_ = 0;
  int terminated_ = 0;
  std::vector<std::string> toasts_;
};

TEST_F(ViewsTest, DialogAddedToRunningSceneBuildsBeforeAddChildReturns) {
  runScene();
  auto view = QVView::make<TracedView>();
  EXPECT_EQ(trace(), (std::vector<std::string>{"afterCreate"}));
  // The scene is already running, so the whole chain of hooks happens inside this call, with no
  // tick needed.
  director().getRunningScene()->addChild(view);
  EXPECT_EQ(trace(), (std::vector<std::string>{"afterCreate", "onEnter", "onEnterTransitionDidFinish", "setupUi"}));
  view->removeFromParent();
  EXPECT_EQ(trace().back(), "onExit");
}

// A view made directly has no application object behind it, so its name and options are absent and
// not merely empty.
TEST_F(ViewsTest, ViewMadeByAnotherViewHasNoAppNameOrOptionsAndTheDisplaySize) {
  auto view = QVView::make<TracedView>();
  EXPECT_EQ(view->getApp(), nullptr);
  EXPECT_FALSE(view->getName().has_value());
  EXPECT_FALSE(view->initOptions().has_value());
  EXPECT_EQ(view->getContentSize(), director().getVisibleSize());
  ASSERT_NE(view->getResourceNode(), nullptr);
  EXPECT_EQ(view->getResourceNode()->getContentSize(), director().getVisibleSize());
  // One call has to resize both the view and its resource node, or the content would no longer
  // match the view.
  view->updateSize(engine::Size{300, 200});
  EXPECT_EQ(view->getContentSize(), (engine::Size{300, 200}));
  EXPECT_EQ(view->getResourceNode()->getContentSize(), (engine::Size{300, 200}));
}

TEST_F(ViewsTest, ListenersAddedThroughTheViewEndAtExit) {
  runScene();
  auto view = QVView::make<TracedView>();
  director().getRunningScene()->addChild(view);
  int heard = 0;
  view->addListener("EVT_X", [&](const qv::QvEvent&) { ++heard; });
  uifunc::dispatchEvent("EVT_X");
  // The view is still held by the test, so the listener ends because of the exit and not because
  // the object is destroyed.
  view->removeFromParent();
  uifunc::dispatchEvent("EVT_X");
  EXPECT_EQ(heard, 1);
}

TEST_F(ViewsTest, CreateViewOfUnknownNameRaisesTheNamedError) {
  AppBase app;
  // Caught by hand, because the text of the error is checked as well as its type.
  try {
    app.createView("sNoSuchScene");
    FAIL() << "no error";
  } catch (const ViewNotFoundError& e) {
    EXPECT_STREQ(e.what(), "AppBase:createView() - not found view \"sNoSuchScene\" in search paths \"scenes\"");
  }
}

TEST_F(ViewsTest, CreateViewOfAClassThatThrowsWarnsWithTheCause) {
  // Opened before the view is created, so that the warning is caught.
  testsupport::GameLog log(tmp_.path());
  AppBase app;
  try {
    app.createView("sBrokenScene");
    FAIL() << "no error";
  } catch (const ViewNotFoundError& e) {
    // The same error type as for an unknown name, but with another text that carries the
    // exception's own message.
    EXPECT_STREQ(e.what(),
                 "AppBase:createView() - view \"sBrokenScene\" failed while it was built: the board art is unreadable");
  }
  const auto lines = log.lines();
  // Searching backwards from position 0 can match only at the start, so this tests the line's
  // prefix; the name and the cause must be in that same line.
  auto warning = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("QV_W|", 0) == 0 && l.find("sBrokenScene") != std::string::npos &&
           l.find("the board art is unreadable") != std::string::npos;
  });
  EXPECT_NE(warning, lines.end());
  EXPECT_FALSE(log.mentions("not found view"));
}

TEST_F(ViewsTest, EnteringWithoutOptionsGivesAnEmptyRecordAndNamesTheScene) {
  AppBase app;
  auto view = app.enterSceneWithOptionsDirectly("sTestScene");
  // Entering by name without options gives an empty object, unlike a view made directly, which has
  // no options at all.
  ASSERT_TRUE(view->initOptions().has_value());
  EXPECT_EQ(*view->initOptions(), nlohmann::json::object());
  EXPECT_EQ(view->getApp(), &app);
  EXPECT_EQ(view->getName(), "sTestScene");
  // The switch waits for the director's next tick; only then is the new scene the running one.
  tick(0.f);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_EQ(director().getRunningScene()->getName(), "sTestScene");
  EXPECT_EQ(view->getParent(), director().getRunningScene());
}

TEST_F(ViewsTest, RunChoosesTheFirstSceneByPlatform) {
  struct Case {
    engine::platform::Kind kind;
    const char* scene;
  };
  for (const Case& c :
       {Case{engine::platform::Kind::Android, "sLoadGame"}, Case{engine::platform::Kind::Mac, "sLoadGame"},
        Case{engine::platform::Kind::IPhone, "sMainEasy"}, Case{engine::platform::Kind::Other, "sMainEasy"}}) {
    // Each case starts from a director without the last case's scene, and the platform is set
    // before the application object is made.
    director().reset();
    engine::platform::setCurrent(c.kind);
    MyApp app;
    app.run();
    tick(0.f);
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), c.scene);
  }
  // The main scene is read once, when the object is made.
  engine::platform::setCurrent(engine::platform::Kind::Other);
  GlobalSwitch::setMem("kMainSceneWhich", {{"scene", "sOther"}});
  AppBase app;
  // Changed after the object was made, so run still goes to sOther.
  GlobalSwitch::setMem("kMainSceneWhich", {{"scene", "sMainEasy"}});
  app.run();
  tick(0.f);
  EXPECT_EQ(director().getRunningScene()->getName(), "sOther");
}

TEST_F(ViewsTest, EnterWithOptionsGoesThroughTheLoadingFactory) {
  AppBase app;
  app.enterSceneWithOptions("sTestScene", nlohmann::json{{"gameType", 3}});
  ASSERT_NE(director().getNextScene(), nullptr);  // no loading layer: switched at once
  // Keeps the callback that the factory below receives, so the test decides when loading is
  // finished.
  std::function<void()> pending;
  AppBase::setLoadingFactory([&](const std::string& name, const nlohmann::json& opts, std::function<void()> done) {
    EXPECT_EQ(name, "sOther");
    EXPECT_EQ(opts["gameType"], 5);
    pending = std::move(done);
  });
  tick(0.f);
  app.enterSceneWithOptions("sOther", nlohmann::json{{"gameType", 5}});
  // A tick alone changes nothing: the old scene runs on until the callback is called.
  tick(0.f);
  EXPECT_EQ(director().getRunningScene()->getName(), "sTestScene");
  ASSERT_TRUE(pending);
  pending();
  tick(0.f);
  EXPECT_EQ(director().getRunningScene()->getName(), "sOther");
}

// A pushed scene covers the first one without replacing it, so popping brings it back without
// entering it again.
TEST_F(ViewsTest, PushedSceneComesBackWhenPopped) {
  AppBase app;
  app.enterSceneWithOptionsDirectly("sTestScene");
  tick(0.f);
  app.pushSceneWithOptions("sOther");
  tick(0.f);
  EXPECT_EQ(director().getRunningScene()->getName(), "sOther");
  director().popScene();
  tick(0.f);
  EXPECT_EQ(director().getRunningScene()->getName(), "sTestScene");
}

TEST_F(ViewsTest, BackKeyShowsTheHintThenEndsWithinTwoSeconds) {
  auto app = backPressedOnAndroid();
  EXPECT_EQ(toasts_, (std::vector<std::string>{"再按一次退出程序"}));
  EXPECT_EQ(terminated_, 0);
  // Time is compared in whole seconds: 12 - 10 = 2 is within the limit, although 2.9 seconds have
  // passed.
  wall_ = 12'900;  // 12 whole seconds
  releaseKey(engine::KeyCode::Back);
  EXPECT_EQ(terminated_, 1);
  EXPECT_EQ(toasts_.size(), 1u);
}

TEST_F(ViewsTest, BackKeyThreeSecondsApartShowsTheHintTwice) {
  auto app = backPressedOnAndroid();
  // 13 - 10 = 3 is over the limit, so this press counts as a first one again.
  wall_ = 13'000;
  releaseKey(engine::KeyCode::Back);
  EXPECT_EQ(toasts_.size(), 2u);
  EXPECT_EQ(terminated_, 0);
}

TEST_F(ViewsTest, BackKeyIsWatchedOnAndroidAndTheDesktopOnlyAndNotAfterExit) {
  // Escape is the desktop's back key; the iOS and Mac roads have none.
  struct Case {
    engine::platform::Kind kind;
    bool watched;
  };
  for (const Case c : {Case{engine::platform::Kind::Android, true}, Case{engine::platform::Kind::Other, true},
                       Case{engine::platform::Kind::IPhone, false}, Case{engine::platform::Kind::Mac, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    engine::platform::setCurrent(c.kind);
    toasts_.clear();
    terminated_ = 0;
    AppBase app;
    app.enterSceneWithOptionsDirectly("sTestScene");
    tick(0.f);
    // Moves ten seconds past the previous case's presses, so the first press here cannot be taken
    // as their second.
    wall_ += 10'000;
    releaseKey(engine::KeyCode::Back);
    // Two presses at the same moment: where the key is watched, the first shows the hint and the
    // second ends the application.
    releaseKey(engine::KeyCode::Back);
    EXPECT_EQ(toasts_.size(), c.watched ? 1u : 0u);
    EXPECT_EQ(terminated_, c.watched ? 1 : 0);
    // Leaves the test scene, so it has exited before this round's application object is destroyed.
    app.enterSceneWithOptionsDirectly("sOther");
    tick(0.f);
  }

  engine::platform::setCurrent(engine::platform::Kind::Android);
  AppBase app;
  // This scene is entered first only to be left; its listener must not answer the key released
  // below.
  app.enterSceneWithOptionsDirectly("sOther");
  tick(0.f);
  app.enterSceneWithOptionsDirectly("sTestScene");
  tick(0.f);
  toasts_.clear();
  // The four rounds above ended at 40,000, so this press comes ten seconds after the last one and
  // shows the hint.
  wall_ = 50'000;
  releaseKey(engine::KeyCode::Back);
  EXPECT_EQ(toasts_.size(), 1u);  // one listener: the running scene's
}

// The full order is begin sTestScene, then the end of that page and the begin of sOther once the
// fade is over, three reports in all.
TEST_F(ViewsTest, PageViewBeginsWhenTheTransitionEndsAndEndsAtExit) {
  std::vector<std::string> pages;
  BaseScene::setPageViewReporter({[&](const std::string& c) { pages.push_back("begin " + c); },
                                  [&](const std::string& c) { pages.push_back("end " + c); }});
  AppBase app;
  app.enterSceneWithOptionsDirectly("sTestScene");
  tick(0.f);
  // Without a transition there is nothing to wait for, so the page begins in the same tick as the
  // switch.
  EXPECT_EQ(pages, (std::vector<std::string>{"begin sTestScene"}));
  nlohmann::json fade{{"transition", "fade"}, {"time", 1.0}};
  app.enterSceneWithOptionsDirectly("sOther", fade);
  tick(0.f);
  tick(0.5f);
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "begin sOther"), 0);  // still entering
  // 0.5 + 0.6 = 1.1 seconds, just past the fade of 1.0.
  tick(0.6f);
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "begin sOther"), 1);
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "end sTestScene"), 1);
  EXPECT_EQ(pages.size(), 3u);
}

TEST_F(ViewsTest, PaperBackgroundCoversTheScreenUnderTheContent) {
  AppBase app;
  auto view = app.enterSceneWithOptionsDirectly("sTestScene");
  auto* scene = dynamic_cast<BaseScene*>(view.get());
  ASSERT_NE(scene, nullptr);
  // The background does not exist until the scene has been entered, which takes the tick below.
  EXPECT_EQ(scene->bg(), nullptr);
  tick(0.f);
  ASSERT_NE(scene->bg(), nullptr);
  EXPECT_EQ(scene->bg()->getParent(), scene);
  // The middle of a screen of 720 by 1280.
  EXPECT_EQ(scene->bg()->getPosition(), (engine::Vec2{360, 640}));
}

TEST_F(ViewsTest, ScrollPositionsLiveInTheMemoryLayer) {
  AppBase app;
  auto view = std::dynamic_pointer_cast<BaseScene>(app.createView("sTestScene"));
  auto sv = engine::ui::ScrollView::create();
  sv->setContentSize({100, 100});
  sv->setInnerContainerSize({100, 1000});
  // A view of 100 over content of 1000 can scroll from 0 to -900, so both -300 and the later -700
  // are real positions.
  sv->setInnerContainerPosition({0, -300});
  view->_loadScrollViewPosition(sv.get(), "sMainEasy_sv_pos");  // nothing stored: stays
  EXPECT_EQ(sv->getInnerContainerPosition(), (engine::Vec2{0, -300}));
  view->_saveScrollViewPosition(sv.get(), "sMainEasy_sv_pos");
  EXPECT_EQ(GlobalSwitch::getMem("sMainEasy_sv_pos"), (nlohmann::json{{"x", 0.0}, {"y", -300.0}}));
  // Moved away first, so that the return to -300 can come only from the stored record.
  sv->setInnerContainerPosition({0, -700});
  view->_loadScrollViewPosition(sv.get(), "sMainEasy_sv_pos");
  EXPECT_EQ(sv->getInnerContainerPosition(), (engine::Vec2{0, -300}));
}

TEST_F(ViewsTest, PluginEventEndsRegistrationsAtExitAndKeepsTheHostHooks) {
  runScene();
  auto view = QVView::make<TracedView>();
  auto* plugin = dynamic_cast<pluginEvent*>(view->addComponent(pluginEvent::kName));
  ASSERT_NE(plugin, nullptr);
  // A second view with its own event component. The test holds it, so it outlives the host's exit
  // and can still send events afterwards.
  auto source = QVView::make<TracedView>();
  source->addComponent(components::Event::kName);
  int bus = 0, local = 0, exitA = 0, exitB = 0;
  bool registeredDuringOnExit = false;
  plugin->registerGlobal("EVT_BUS", [&](const qv::QvEvent&) { ++bus; });
  plugin->registerEvent(source.get(), "onThing", [&](const qv::QvEvent&) { ++local; });
  // The exit callback is a single slot: the registration below replaces this one, so exitA stays 0
  // and exitB becomes 1.
  plugin->registerCallbackOnExit([&] { ++exitA; });
  plugin->registerCallbackOnExit([&] {
    ++exitB;
    registeredDuringOnExit = trace().back() == "onExit";
  });
  // Everything was registered before the host entered the scene, and entering keeps it.
  director().getRunningScene()->addChild(view);
  // The first two entries come from making the two views; the other three are the host's own
  // hooks, which still run with the plugin attached.
  EXPECT_EQ(trace(), (std::vector<std::string>{"afterCreate", "afterCreate", "onEnter", "onEnterTransitionDidFinish",
                                               "setupUi"}));
  uifunc::dispatchEvent("EVT_BUS");
  source->component<components::Event>()->dispatchEvent("onThing");
  view->removeFromParent();
  // Both events are sent again after the exit, and the counts staying at 1 show that the two
  // listeners are gone.
  uifunc::dispatchEvent("EVT_BUS");
  source->component<components::Event>()->dispatchEvent("onThing");
  EXPECT_EQ(bus, 1);
  EXPECT_EQ(local, 1);
  EXPECT_EQ(exitA, 0);
  EXPECT_EQ(exitB, 1);
  EXPECT_TRUE(registeredDuringOnExit);
  // The plugin is still there because the test holds its host, but its list of registrations is
  // empty.
  EXPECT_EQ(plugin->registrationCount(), 0u);
}

}  // namespace
