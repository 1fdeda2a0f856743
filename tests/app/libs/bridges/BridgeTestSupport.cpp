/*
 * Rebuilds the shared state that bridge code reaches through static calls before each test, and
 * takes it down again afterwards. SetUp points the settings layer, request handler, current user
 * and the toast and gold sinks at objects the fixture owns, so TearDown has to unhook them before
 * those objects die. Fake native classes append to javaCalls or objcCalls as calls arrive and
 * reply from javaAnswers or objcAnswers, and the lookup helpers read the same lists.
 */
#include "BridgeTestSupport.h"

#include "app/libs/quenlo/quenlo.h"
#include "app/utilities/TimeService.h"

namespace bridgetest {

void BridgeTest::SetUp() {
  testsupport::EngineTest::SetUp();
  engine::native::registry::reset();
  mem_ = std::make_unique<MemKV>();
  GlobalSwitch::setMemKV(mem_.get());
  GlobalSwitch::setPermKV(nullptr);
  handler = std::make_shared<RecordingHandler>();
  Request::setHandler(handler);
  CurUser = std::make_shared<User>();
  CurUser->networkUpdate({{"id", 1}});
  bridges::setToastSink([this](const std::string& text, float, const std::string& key) {
    toasts.push_back(text);
    toastKeys.push_back(key);
  });
  bridges::setGoldTipSink([this](long long amount) { goldTips.push_back(amount); });
  quenlo::resetForTests();
  TimeService::reset();
}

void BridgeTest::TearDown() {
  quenlo::resetForTests();
  bridges::setToastSink(nullptr);
  bridges::setGoldTipSink(nullptr);
  Request::setHandler(nullptr);
  CurUser.reset();
  GlobalSwitch::setMemKV(nullptr);
  engine::native::registry::reset();
  engine::platform::reset();
  TimeService::reset();
  testsupport::EngineTest::TearDown();
}

void BridgeTest::fakeJava(const std::string& classPath, const std::vector<std::string>& methods) {
  engine::native::JavaClass cls;
  for (const auto& m : methods) {
    // The reply is looked up when the call arrives, not when the fake is registered, so a test can
    // change javaAnswers between calls. A method without an entry still succeeds, with empty text.
    cls[m] = [this, m](const JavaCall& call) {
      javaCalls.push_back({call.method, call.signature, call.args});
      auto it = javaAnswers.find(m);
      return Answer<std::string>::ok(it == javaAnswers.end() ? std::string() : it->second);
    };
  }
  engine::native::registry::registerJavaClass(classPath, std::move(cls));
}

void BridgeTest::fakeObjc(const std::string& className, const std::vector<std::string>& methods) {
  engine::native::ObjcClass cls;
  for (const auto& m : methods) {
    cls[m] = [this, m](const ObjcCall& call) {
      ObjcRecordCopy rec;
      rec.method = call.method;
      // A call without a record leaves hadRecord false, which tells it apart from a call whose
      // record is merely empty.
      if (call.args) {
        rec.hadRecord = true;
        rec.values = call.args->values;
        rec.callbacks = call.args->callbacks;
      }
      objcCalls.push_back(std::move(rec));
      auto it = objcAnswers.find(m);
      return Answer<nlohmann::json>::ok(it == objcAnswers.end() ? nlohmann::json() : it->second);
    };
  }
  engine::native::registry::registerObjcClass(className, std::move(cls));
}

std::vector<JavaRecord> BridgeTest::javaCallsOf(const std::string& method) const {
  std::vector<JavaRecord> out;
  for (const auto& c : javaCalls)
    if (c.method == method) out.push_back(c);
  return out;
}

std::vector<ObjcRecordCopy> BridgeTest::objcCallsOf(const std::string& method) const {
  std::vector<ObjcRecordCopy> out;
  for (const auto& c : objcCalls)
    if (c.method == method) out.push_back(c);
  return out;
}

// Searches from the newest call backwards and returns a reference into javaCalls. A later recorded
// call may reallocate that vector, so a test that triggers more calls must copy the record first.
const JavaRecord& BridgeTest::lastJava(const std::string& method) const {
  for (auto it = javaCalls.rbegin(); it != javaCalls.rend(); ++it)
    if (it->method == method) return *it;
  throw std::runtime_error("no Android call " + method);
}

const ObjcRecordCopy& BridgeTest::lastObjc(const std::string& method) const {
  for (auto it = objcCalls.rbegin(); it != objcCalls.rend(); ++it)
    if (it->method == method) return *it;
  throw std::runtime_error("no iOS call " + method);
}

void BridgeTest::logIn() {
  CurUser->onQuenloLogin({{"loginType", 1}, {"loginData", {{"user_id", "u1"}, {"nickname", "n"}}}});
}

}  // namespace bridgetest
