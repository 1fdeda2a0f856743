#pragma once
// The publisher's SDK as the Android road reaches it: a fake native class
// whose methods record every call with its arguments and answer at once
// with an empty text, keeping the callback handles for the test to answer
// as the SDK would.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/native/NativeRegistry.h"

namespace sdktest {

struct SdkCall {
  std::string method;
  std::vector<engine::native::JavaValue> args;
  int handle(std::size_t i) const { return std::get<int>(args.at(i)); }
  std::string text(std::size_t i) const { return std::get<std::string>(args.at(i)); }
};

// Makes the platform Android, registers the SDK's class with these methods,
// each recording into `calls`, and links the publisher's services to it.
void installSdk(std::vector<SdkCall>& calls, std::initializer_list<const char*> methods);
// Unlinks the publisher's services and takes the native classes and the
// platform back.
void removeSdk();

// The calls of one method, in order.
std::vector<SdkCall> callsOf(const std::vector<SdkCall>& calls, const std::string& method);
// Answers a kept callback handle with a text, as the SDK does.
bool answer(int handle, const std::string& text);
// The player as the SDK's login leaves it.
void logIn();

}  // namespace sdktest
