// The network checker: registration forms, the deferred change handling with
// its event and toasts, the remembered answer and the desktop's "offline".
#include <gtest/gtest.h>

#include "BridgeTestSupport.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/utilities/GlobalEventBus.h"

namespace {

using namespace bridgetest;
using engine::native::JavaBridge;
using engine::platform::Kind;

const std::string kAndroidClass = "com/palace/merge/Taverlind/NetworkStateChecker";

class NetcheckerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // Reads each payload as a bool, so an event carrying another type would throw here and not
    // pass unnoticed.
    handle = uifunc::addListener(netchecker::EVT_NETWORK_STATE_UPDATED,
                                 [this](const qv::QvEvent& e) { events.push_back(e.json().get<bool>()); });
  }
  void TearDown() override {
    uifunc::removeListener(handle);
    BridgeTest::TearDown();
  }
  uifunc::ListenerHandle handle = 0;
  std::vector<bool> events;
};

TEST_F(NetcheckerTest, AndroidChangesAreDeferredAnnouncedAndToasted) {
  engine::platform::setCurrent(Kind::Android);
  fakeJava(kAndroidClass, {"setNetworkChangedCallback", "isNetworkConnected"});
  netchecker::init();
  // A copy, so the record does not depend on javaCalls staying as it is.
  const auto reg = lastJava("setNetworkChangedCallback");
  EXPECT_EQ(reg.signature, "(I)V");
  const int cb = reg.handle(0);

  // Only the text "succ" counts as connected. A missing state or a number in its place means
  // disconnected, and is still announced and toasted like a real change.
  struct Case {
    const char* message;
    bool connected;
  } cases[] = {{R"({"state":"succ"})", true},
               {R"({"state":"succ"})", true},  // a repeat still toasts
               {R"({"state":"fail"})", false},
               {R"({})", false},
               {R"({"state":1})", false}};
  std::size_t n = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(JavaBridge::invokeCallback(cb, c.message));
    EXPECT_EQ(events.size(), n) << "nothing before 0.1 s";
    // Just past the 0.1 s deferral, so the event must appear within this one tick.
    tick(0.11f);
    ++n;
    ASSERT_EQ(events.size(), n) << c.message;
    EXPECT_EQ(events.back(), c.connected);
    EXPECT_EQ(toasts.back(), c.connected ? "网络已连接" : "网络已断开");
    EXPECT_EQ(GlobalSwitch::getMem(netchecker::kNetworkStateKey), c.connected);
  }
  // After a change the answer comes from memory, never from the platform.
  javaAnswers["isNetworkConnected"] = "true";
  // The last case left false in memory while the fake would now say "true", so the result shows
  // which of the two was used.
  EXPECT_FALSE(netchecker::isNetworkConnected());
  EXPECT_TRUE(javaCallsOf("isNetworkConnected").empty());

  // A message that is not JSON is logged and changes nothing.
  ASSERT_TRUE(JavaBridge::invokeCallback(cb, "oops"));
  tick(0.2f);
  EXPECT_EQ(events.size(), n);
}

TEST_F(NetcheckerTest, AndroidQueryAsksOnceThenRemembers) {
  engine::platform::setCurrent(Kind::Android);
  fakeJava(kAndroidClass, {"isNetworkConnected"});
  javaAnswers["isNetworkConnected"] = "true";
  EXPECT_TRUE(netchecker::isNetworkConnected());
  // The first query stored its answer, so this one must not reach the native class again.
  EXPECT_TRUE(netchecker::isNetworkConnected());
  ASSERT_EQ(javaCallsOf("isNetworkConnected").size(), 1u);
  EXPECT_EQ(lastJava("isNetworkConnected").signature, "()Z");
}

// The first query finds no class to call, and the second gets "maybe", which is not a boolean.
// Memory stays null both times, so a passing failure is not kept as the answer and a later query
// can ask again.
TEST_F(NetcheckerTest, FailedOrUnreadableQueryAnswersOfflineAndRemembersNothing) {
  engine::platform::setCurrent(Kind::Android);  // no native class at all
  EXPECT_FALSE(netchecker::isNetworkConnected());
  EXPECT_TRUE(GlobalSwitch::getMem(netchecker::kNetworkStateKey).is_null());
  fakeJava(kAndroidClass, {"isNetworkConnected"});
  javaAnswers["isNetworkConnected"] = "maybe";
  EXPECT_FALSE(netchecker::isNetworkConnected());
  EXPECT_TRUE(GlobalSwitch::getMem(netchecker::kNetworkStateKey).is_null());
}

TEST_F(NetcheckerTest, IosRegistersItsKeyAndTakesRecords) {
  engine::platform::setCurrent(Kind::IPad);
  fakeObjc("NetworkStateChecker", {"setNetworkChangedCallback", "isNetworkConnected"});
  objcAnswers["isNetworkConnected"] = true;
  netchecker::init();
  const auto reg = lastObjc("setNetworkChangedCallback");
  ASSERT_EQ(reg.callbacks.count("kCbOnNetworkStateChanged"), 1u);
  // This answer comes from the fake and is remembered as true. The change below then has to
  // overwrite it, because the fake would go on answering true.
  EXPECT_TRUE(netchecker::isNetworkConnected());
  reg.answer("kCbOnNetworkStateChanged", {{"state", "down"}});
  tick(0.11f);
  EXPECT_EQ(events, std::vector<bool>{false});
  EXPECT_FALSE(netchecker::isNetworkConnected());
}

TEST_F(NetcheckerTest, DesktopNeverHearsAChangeAndIsOffline) {
  netchecker::init();
  EXPECT_TRUE(javaCalls.empty());
  EXPECT_TRUE(objcCalls.empty());
  EXPECT_FALSE(netchecker::isNetworkConnected());
  // Here false is stored, unlike after a failed query, which leaves the memory null.
  EXPECT_EQ(GlobalSwitch::getMem(netchecker::kNetworkStateKey), false);
}

}  // namespace
