// The rewarded video bridge on its three variants (fake native classes for
// Android and iOS) and the asset update bridge with its stand-in.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "app/configs/kvq.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/hotupdate/hotupdate.h"
#include "app/libs/vungle/vungle.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"

namespace {

using namespace bridgetest;
using nlohmann::json;

// Runs the video bridge against recorded audio calls and captured events. The backend, the bridge
// state and the listeners are process-wide, so TearDown puts each of them back before the next
// test.
class VungleTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    auto rec = std::make_unique<engine::audio::RecordingBackend>();
    // The raw pointer is taken before the move, because ownership passes to the audio engine. It
    // is good only until TearDown replaces the backend.
    audio = rec.get();
    engine::audio::setBackend(std::move(rec));
    vungle::resetForTests();
    listen("onWatchADSuccess");
    listen("onPlayableChanged");
  }
  void TearDown() override {
    // The listeners capture this, so they have to go before the fixture does.
    for (auto h : handles) uifunc::removeListener(h);
    vungle::resetForTests();
    engine::audio::setBackend(nullptr);
    BridgeTest::TearDown();
  }
  void listen(const std::string& name) {
    // The name is captured by copy because the parameter ends with this call. Both vectors grow
    // together, so events[i] and payloads[i] belong to the same event.
    handles.push_back(uifunc::addListener(name, [this, name](const qv::QvEvent& e) {
      events.push_back(name);
      payloads.push_back(e.json());
    }));
  }
  int countOf(const std::string& method) const {
    int n = 0;
    // rfind with position 0 is a prefix test, so a recorded call counts whatever follows the
    // method name. The comparison adds 0 or 1.
    for (const auto& c : audio->calls) n += c.rfind(method, 0) == 0;
    return n;
  }
  // The gold was paid exactly once, after 0.1 s.
  void expectPaidOnceAfterADelay() {
    // No event may have been captured before this helper runs, which is why the Android test sends
    // its playable change only afterwards.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(handler->granted.empty());
    // 0.11 s is just past the delay, while the two checks above show that nothing was paid up
    // front.
    tick(0.11f);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(handler->granted.size(), 1u);
    EXPECT_EQ(handler->granted[0], json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", kvq::AD_REWARD_GOLD}}}));
    EXPECT_EQ(goldTips, (std::vector<long long>{kvq::AD_REWARD_GOLD}));
    EXPECT_EQ(events, (std::vector<std::string>{"onWatchADSuccess"}));
    tick(0.2f, 3);
    EXPECT_EQ(handler->granted.size(), 1u);
  }

  engine::audio::RecordingBackend* audio = nullptr;
  std::vector<uifunc::ListenerHandle> handles;
  std::vector<std::string> events;
  std::vector<json> payloads;
};

// With no platform set and no fake class registered, the video counts as playable. Music is paused
// and resumed inside playAD itself, while the gold still waits for the delay.
TEST_F(VungleTest, SimulatorHasAVideoAndPaysAtOnce) {
  vungle::init();
  EXPECT_TRUE(vungle::isPlayable());
  vungle::playAD();
  EXPECT_EQ(countOf("pauseMusic"), 1);
  EXPECT_EQ(countOf("resumeMusic"), 1);
  expectPaidOnceAfterADelay();
}

TEST_F(VungleTest, AndroidCallFormsAndViewResults) {
  engine::platform::setCurrent(engine::platform::Kind::Android);
  const std::string cls = bridges::nativeClassPath("VungleBridge");
  // Only the tail of the class path is compared, so the package prefix may vary. A path shorter
  // than the tail would make the subtraction wrap and substr throw.
  EXPECT_EQ(cls.substr(cls.size() - std::string("Taverlind/VungleBridge").size()), "Taverlind/VungleBridge");
  fakeJava(cls, {"playAD", "isPlayable", "setCbCompleteView", "setCbPlayable"});
  vungle::init();
  ASSERT_EQ(javaCallsOf("setCbCompleteView").size(), 1u);
  // In JNI notation (I)V takes one int and returns nothing. That int is the handle under which the
  // callback is registered.
  EXPECT_EQ(lastJava("setCbCompleteView").signature, "(I)V");
  EXPECT_EQ(lastJava("setCbPlayable").signature, "(I)V");
  // The handles are kept so that the test can play the Java side later through invokeCallback.
  const int view = lastJava("setCbCompleteView").handle(0);
  const int playable = lastJava("setCbPlayable").handle(0);

  // playAD asks isPlayable first. On "false" it neither calls the native method nor pauses the
  // music.
  javaAnswers["isPlayable"] = "false";
  vungle::playAD();
  EXPECT_TRUE(javaCallsOf("playAD").empty());
  EXPECT_EQ(countOf("pauseMusic"), 0);
  EXPECT_EQ(lastJava("isPlayable").signature, "()Z");

  javaAnswers["isPlayable"] = "true";
  vungle::playAD();
  ASSERT_EQ(javaCallsOf("playAD").size(), 1u);
  EXPECT_EQ(countOf("pauseMusic"), 1);

  // Unwatched, unreadable or fieldless results pay nothing but resume the music.
  for (const std::string text : {R"({"completedView":0,"duration":3})", "not json", "{}", ""}) {
    // The same handle is answered four times here and once more below, so the callback must stay
    // registered after its first answer.
    EXPECT_TRUE(engine::native::JavaBridge::invokeCallback(view, text)) << text;
  }
  // 0.2 s is longer than the reward delay, so a payment wrongly scheduled by one of the four
  // results would show up here.
  tick(0.2f);
  EXPECT_TRUE(handler->granted.empty());
  // Each of the four results resumes the music, although it was paused only once.
  EXPECT_EQ(countOf("resumeMusic"), 4);

  EXPECT_TRUE(engine::native::JavaBridge::invokeCallback(view, R"({"completedView":1,"duration":30})"));
  expectPaidOnceAfterADelay();

  // The text is parsed as JSON, so listeners receive the boolean true and not a string.
  EXPECT_TRUE(engine::native::JavaBridge::invokeCallback(playable, "true"));
  EXPECT_EQ(events.back(), "onPlayableChanged");
  EXPECT_EQ(payloads.back(), true);
}

TEST_F(VungleTest, IOSCallFormsAndViewResults) {
  engine::platform::setCurrent(engine::platform::Kind::IPhone);
  fakeObjc("VungleBridge", {"playAD", "isPlayable", "setCbCompleteView", "setCbPlayable"});
  vungle::init();
  ASSERT_EQ(objcCallsOf("setCbCompleteView").size(), 1u);
  // On iOS the callback travels in the call record under the name "cb" instead of as an integer
  // handle.
  ASSERT_TRUE(lastObjc("setCbCompleteView").callbacks.count("cb"));
  ASSERT_TRUE(lastObjc("setCbPlayable").callbacks.count("cb"));

  objcAnswers["isPlayable"] = true;
  vungle::playAD();
  // isPlayable is called without an argument record, whereas playAD passes an empty one; the two
  // forms are not interchangeable here.
  EXPECT_FALSE(lastObjc("isPlayable").hadRecord);
  ASSERT_EQ(objcCallsOf("playAD").size(), 1u);
  EXPECT_TRUE(lastObjc("playAD").hadRecord);
  EXPECT_EQ(lastObjc("playAD").values, json::object());

  lastObjc("setCbCompleteView").answer("cb", "garbage");
  tick(0.2f);
  EXPECT_TRUE(handler->granted.empty());
  // The flag is a boolean here and the number 1 in the Android test; both count as watched.
  lastObjc("setCbCompleteView").answer("cb", {{"completedView", true}});
  expectPaidOnceAfterADelay();

  // The value is handed on as it came: the event carries the number 0, not false.
  lastObjc("setCbPlayable").answer("cb", 0);
  EXPECT_EQ(payloads.back(), 0);
}

// Collects the payload of each hotupdate event in order. The flag and the updater factory outlive
// a test, so TearDown clears both overrides.
class HotupdateTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    handle = uifunc::addListener(hotupdate::kEvent, [this](const qv::QvEvent& e) { said.push_back(e.json()); });
  }
  void TearDown() override {
    uifunc::removeListener(handle);
    hotupdate::setAutoUpdateFlagForTests(std::nullopt);
    hotupdate::setUpdaterFactoryForTests({});
    BridgeTest::TearDown();
  }
  uifunc::ListenerHandle handle = 0;
  std::vector<json> said;
};

TEST_F(HotupdateTest, OffByConfigurationAndTheStandInReportsUpdatesAreOff) {
  // No override is set yet, so the configuration decides, and a single event with code 0 explains
  // the skip.
  hotupdate::update();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], (json{{"msg", "Auto hotupdate is disabled, skipped"}, {"code", 0}}));

  // With the flag on, no local manifest in the package: skipped.
  hotupdate::setAutoUpdateFlagForTests(1);
  said.clear();
  hotupdate::update();
  EXPECT_EQ(said, (std::vector<json>{{{"msg", "fail to update assets, skipped"}, {"code", 0}}}));

  // With one, the stand-in downloads nothing and says updates are off.
  tmp_.write("pkg/hotupdate/project.manifest", R"({"version":"1.0.0"})");
  // The manifest was written below pkg/, so that directory has to be on the search path before
  // update() can find it.
  engine::FileUtils::getInstance()->addSearchPath(tmp_.file("pkg/"));
  hotupdate::setAutoUpdateFlagForTests(1);
  said.clear();
  hotupdate::update();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0]["code"], 0);
  EXPECT_NE(said[0]["msg"].get<std::string>().find("updates are off"), std::string::npos) << said[0];
}

TEST_F(HotupdateTest, FacilityEventsAreAnnouncedAsTheTableSays) {
  using E = hotupdate::FacilityEvent;
  // The defaults let each table row name only the fields its event kind uses.
  auto ev = [](E::Kind k, std::string asset = "", int percent = 0, std::string msg = "") {
    E e;
    e.kind = k;
    e.assetId = std::move(asset);
    e.percent = percent;
    e.message = std::move(msg);
    return e;
  };
  struct Case {
    E event;
    // An empty optional means that the event is not announced at all.
    std::optional<json> said;
  };
  auto rec = [](const std::string& m, int c) { return json{{"msg", m}, {"code", c}}; };
  // Progress wording depends on the asset id: "@version" at 40 gives "Version file: 40%", while
  // "img/a.png" at 99 gives just "99%". Code 1 marks a run that is moving on; code 0 goes with
  // skips, errors and the finish.
  const std::vector<Case> cases = {
      {ev(E::NoLocalManifest), rec("No local manifest file found, skip assets update.", 0)},
      {ev(E::NewVersionFound), rec("New version found", 1)},
      {ev(E::AssetUpdated), rec("assets updated", 1)},
      {ev(E::Progress, "@version", 40), rec("Version file: 40%", 1)},
      {ev(E::Progress, "@manifest", 7), rec("Manifest file: 7%", 1)},
      {ev(E::Progress, "img/a.png", 99), rec("99%", 1)},
      {ev(E::ManifestDownloadFailed), rec("Fail to download manifest file, update skipped.", 0)},
      {ev(E::ManifestParseFailed), rec("Fail to parse manifest file, update skipped.", 0)},
      {ev(E::AlreadyUpToDate), rec("Update finished.", 0)},
      {ev(E::UpdateFinished), rec("Update finished.", 0)},
      {ev(E::UpdateError, "img/b.png", 0, "disk full"), rec("Asset updating error img/b.png, disk full", 0)},
      {ev(E::Other), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(hotupdate::announcementFor(c.event), c.said) << c.event.kind;

  // Through update(), with a facility that reports a run.
  struct Scripted : hotupdate::AssetsUpdater {
    // A local struct cannot capture the ev lambda, so the factory hands it in through this member.
    std::function<E(E::Kind)> ev;
    bool isLocalManifestLoaded() const override { return true; }
    void update(const Listener& l) override {
      l(ev(E::NewVersionFound));
      // This event has no announcement, so three reported events lead to two payloads.
      l(ev(E::Other));
      l(ev(E::UpdateFinished));
    }
  };
  hotupdate::setAutoUpdateFlagForTests(1);
  // ev is captured by copy because the factory stays installed until TearDown, after this test
  // body has ended.
  hotupdate::setUpdaterFactoryForTests([ev] {
    auto s = std::make_unique<Scripted>();
    s->ev = [ev](E::Kind k) { return ev(k); };
    return s;
  });
  hotupdate::update();
  EXPECT_EQ(said, (std::vector<json>{rec("New version found", 1), rec("Update finished.", 0)}));
}

TEST_F(HotupdateTest, VersionOfTheDownloadedManifest) {
  EXPECT_EQ(hotupdate::version(), "No version available");
  const std::string dir = engine::FileUtils::getInstance()->getWritablePath() + "res/hotfix/";
  std::filesystem::create_directories(dir);
  // The temporary stream truncates the file and closes it at the end of the statement, so the text
  // is on disk before version() reads it.
  auto write = [&](const std::string& text) { std::ofstream(dir + "project.manifest") << text; };
  // A manifest that cannot be parsed gives the same answer as a missing one.
  write("{broken");
  EXPECT_EQ(hotupdate::version(), "No version available");
  write(R"({"version":"2.1.8"})");
  // The earlier failures are not remembered: the file is read again and the new version is found.
  EXPECT_EQ(hotupdate::version(), "2.1.8");
}

}  // namespace
