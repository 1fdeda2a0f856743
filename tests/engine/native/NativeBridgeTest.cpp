/*
 * Calls the Java and Objective-C bridges by class and method name and checks what the registered
 * handlers receive and what comes back. Java arguments are shaped by a JNI-style signature, either
 * given or derived from the arguments, and a callback travels as an integer handle that stays live
 * until it is released. Objective-C calls carry values and callbacks together in one record. A
 * failed call yields an empty answer and a line on stderr. The registry and the app handlers are
 * shared by the whole process, so the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include "engine/native/AppActivity.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/ObjcBridge.h"

using namespace engine::native;
using nlohmann::json;

namespace {

class NativeBridge : public ::testing::Test {
 protected:
  void SetUp() override { registry::reset(); }
  // Handlers set by a test capture its local variables by reference, so they must be gone before
  // another test can trigger them.
  void TearDown() override {
    registry::reset();
    appactivity::setToastHandler({});
    appactivity::setTerminateHandler({});
  }
};

}  // namespace

TEST_F(NativeBridge, JavaCallRoutesArgumentsAndCallbackHandles) {
  JavaCall seen;
  registry::registerJavaClass("x/Taverlind/QuenloPayBridge", {{"login", [&](const JavaCall& c) {
                                                                 seen = c;
                                                                 return Answer<std::string>::ok(R"({"ok":1})");
                                                               }}});
  std::string got;
  JavaBridge::Callback onOk = [&](const std::string& t) { got = t; };
  auto answer = JavaBridge::callStaticMethod("x/Taverlind/QuenloPayBridge", "login",
                                             {false, onOk, 3.0, std::string("hi")}, "(ZIILjava/lang/String;)V");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, R"({"ok":1})");
  ASSERT_EQ(seen.args.size(), 4u);
  EXPECT_EQ(std::get<bool>(seen.args[0]), false);
  int handle = std::get<int>(seen.args[1]);
  EXPECT_EQ(std::get<int>(seen.args[2]), 3);
  EXPECT_EQ(std::get<std::string>(seen.args[3]), "hi");
  // The native side answers through the handle, as often as it likes, until released.
  EXPECT_TRUE(JavaBridge::invokeCallback(handle, "first"));
  EXPECT_EQ(got, "first");
  JavaBridge::releaseCallback(handle);
  // A released handle is no longer known, so the late answer is reported as undelivered instead of
  // reaching the lambda.
  EXPECT_FALSE(JavaBridge::invokeCallback(handle, "late"));
}

TEST_F(NativeBridge, SignatureIsDerivedFromArgumentKindsWithVoidResult) {
  JavaBridge::Callback cb = [](const std::string&) {};
  // With no signature given, a double maps to F, a bool to Z, a string to the String class and a
  // callback to I, its handle. The result is taken to be void.
  EXPECT_EQ(JavaBridge::deriveSignature({std::string("a"), 1.5, true, cb}), "(Ljava/lang/String;FZI)V");
  EXPECT_EQ(JavaBridge::deriveSignature({}), "()V");
  std::string sig;
  registry::registerJavaClass("c", {{"m", [&](const JavaCall& c) {
                                       sig = c.signature;
                                       // The derived F also sets the type handed over: the double
                                       // 2.5 arrives as a float.
                                       EXPECT_FLOAT_EQ(std::get<float>(c.args[0]), 2.5f);
                                       return Answer<std::string>::ok();
                                     }}});
  ASSERT_TRUE(JavaBridge::callStaticMethod("c", "m", {2.5}));
  EXPECT_EQ(sig, "(F)V");
}

TEST_F(NativeBridge, FailuresLogTheExecuteLineAndYieldNoValue) {
  registry::registerJavaClass("c", {{"boom", [](const JavaCall&) { return Answer<std::string>::fail("native threw"); }},
                                    {"ok", [](const JavaCall&) { return Answer<std::string>::ok("1"); }}});
  struct Case {
    std::string cls, method, signature;
    std::vector<JavaBridge::Arg> args;
    std::string line;
  };
  // The first three cases fail on the class, the method and the handler's own error. The last
  // three name a method that would succeed, so their errors come from checking the signature: a
  // string against Z, a missing closing bracket, and one argument for two slots. Arguments are
  // numbered from 1 in the message.
  const std::vector<Case> cases = {
      {"nope", "m", "()V", {}, "Execute [nope][m] error:class not found"},
      {"c", "missing", "()V", {}, "Execute [c][missing] error:method not found"},
      {"c", "boom", "()V", {}, "Execute [c][boom] error:native threw"},
      {"c", "ok", "(Z)V", {std::string("x")}, "Execute [c][ok] error:argument 1 does not match signature (Z)V"},
      {"c", "ok", "(I", {}, "Execute [c][ok] error:invalid signature (I"},
      {"c", "ok", "(II)V", {1.0}, "Execute [c][ok] error:argument count does not match signature (II)V"},
  };
  for (const auto& k : cases) {
    // Capturing anew for each case keeps a line logged by an earlier one from satisfying this
    // check.
    testing::internal::CaptureStderr();
    auto answer = JavaBridge::callStaticMethod(k.cls, k.method, k.args, k.signature);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer) << k.line;
    EXPECT_NE(err.find(k.line), std::string::npos) << err;
  }
}

TEST_F(NativeBridge, FailedCallReleasesTheHandlesItMade) {
  registry::registerJavaClass("c", {{"boom", [](const JavaCall&) { return Answer<std::string>::fail("x"); }}});
  // The count is compared with its value before the call, so the check does not depend on it
  // starting at zero.
  auto before = JavaBridge::liveCallbackCount();
  JavaBridge::Callback cb = [](const std::string&) {};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JavaBridge::callStaticMethod("c", "boom", {cb}));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(JavaBridge::liveCallbackCount(), before);
}

TEST_F(NativeBridge, ObjcCallPassesRecordWithCallbacksAndReturnsRecord) {
  registry::registerObjcClass("RWBridge", {{"login", [](const ObjcCall& c) {
                                              EXPECT_EQ(c.args->values.at("showUi"), 0);
                                              // The handler calls back before it returns, so the
                                              // caller's lambda has already run when
                                              // callStaticMethod hands over the answer.
                                              c.args->callbacks.at("kCbOnLoginSucceeded")(json{{"loginType", 1}});
                                              return Answer<json>::ok(json{{"done", true}});
                                            }}});
  ObjcRecord rec;
  rec.values["showUi"] = 0;
  json delivered;
  rec.callbacks["kCbOnLoginSucceeded"] = [&](const json& j) { delivered = j; };
  auto answer = ObjcBridge::callStaticMethod("RWBridge", "login", rec);
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["done"], true);
  EXPECT_EQ(delivered["loginType"], 1);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(ObjcBridge::callStaticMethod("RWBridge", "nothing"));
  EXPECT_FALSE(ObjcBridge::callStaticMethod("Ghost", "login"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Execute [RWBridge][nothing] error:method not found"), std::string::npos);
  EXPECT_NE(err.find("Execute [Ghost][login] error:class not found"), std::string::npos);
}

TEST_F(NativeBridge, AppActivityStandInsAnswer) {
  std::string cls(appactivity::kClassPath);
  std::string toast;
  bool ended = false;
  appactivity::setToastHandler([&](const std::string& t) { toast = t; });
  appactivity::setTerminateHandler([&] { ended = true; });
  // The signature is spelled out because a derived one ends in V, and this method returns a
  // string.
  EXPECT_EQ(JavaBridge::callStaticMethod(cls, "version", {}, "()Ljava/lang/String;"), "1.0.0");
  EXPECT_TRUE(JavaBridge::callStaticMethod(cls, "makeToast", {std::string("再按一次退出程序")}));
  EXPECT_EQ(toast, "再按一次退出程序");
  EXPECT_TRUE(JavaBridge::callStaticMethod(cls, "terminateProcess"));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(JavaBridge::callStaticMethod(cls, "removeLaunchImage"));
}
