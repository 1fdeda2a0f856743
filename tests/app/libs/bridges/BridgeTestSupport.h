#pragma once
// What the bridge tests share: a headless engine (time through tick), a fresh
// settings memory layer, a current player, a request handler that records the
// operations it is asked for, captured toasts and gold tips, and fake native
// classes that record their calls and keep the callbacks they are handed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/net/RequestHandler.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/NativeRegistry.h"
#include "support/EngineFixture.h"
#include "support/RecordingHandler.h"

namespace bridgetest {

using engine::native::Answer;
using engine::native::JavaCall;
using engine::native::ObjcCall;

// Records operation names; answers every one with success, and keeps the
// items granted.
class RecordingHandler : public testsupport::RecordingHandler {
 public:
  std::vector<nlohmann::json> granted;

  void accquireItems(const nlohmann::json& items, Done d) override {
    granted.push_back(items);
    answer("accquireItems", d);
  }
};

// One recorded Android call: method, signature and the arguments, with
// callback handles as integers.
struct JavaRecord {
  std::string method;
  std::string signature;
  std::vector<engine::native::JavaValue> args;
  int handle(std::size_t i) const { return std::get<int>(args.at(i)); }
  std::string text(std::size_t i) const { return std::get<std::string>(args.at(i)); }
};

// One recorded iOS call: method, its values and its callbacks.
struct ObjcRecordCopy {
  std::string method;
  bool hadRecord = false;
  nlohmann::json values;
  std::map<std::string, engine::native::ObjcCallback> callbacks;
  void answer(const std::string& key, const nlohmann::json& value) const { callbacks.at(key)(value); }
};

class BridgeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fake Android class at `classPath` whose every listed method records its
  // call and answers `answers[method]` (empty text when not given).
  void fakeJava(const std::string& classPath, const std::vector<std::string>& methods);
  // A fake iOS class recording its calls.
  void fakeObjc(const std::string& className, const std::vector<std::string>& methods);
  // The recorded calls of one method.
  std::vector<JavaRecord> javaCallsOf(const std::string& method) const;
  std::vector<ObjcRecordCopy> objcCallsOf(const std::string& method) const;
  const JavaRecord& lastJava(const std::string& method) const;
  const ObjcRecordCopy& lastObjc(const std::string& method) const;

  void logIn();

  std::vector<JavaRecord> javaCalls;
  std::vector<ObjcRecordCopy> objcCalls;
  std::map<std::string, std::string> javaAnswers;
  std::map<std::string, nlohmann::json> objcAnswers;
  std::vector<std::string> toasts;
  std::vector<std::string> toastKeys;
  std::vector<long long> goldTips;
  std::shared_ptr<RecordingHandler> handler;

 private:
  std::unique_ptr<MemKV> mem_;
};

}  // namespace bridgetest
