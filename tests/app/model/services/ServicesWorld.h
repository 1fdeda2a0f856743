#pragma once
// The player-data world of the request tests plus the publisher's SDK as the
// Android road sees it: a fake native class that records every call and keeps
// the callback handles, answered by the test as the SDK would.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DataLayerTestSupport.h"
#include "support/FakePublisherSdk.h"
#include "support/RequestTestSupport.h"

namespace servicestest {

using sdktest::SdkCall;

class ServicesWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The player as the SDK's login leaves it.
  static void logIn() { sdktest::logIn(); }
  std::vector<SdkCall> callsOf(const std::string& method) const { return sdktest::callsOf(sdk, method); }
  const SdkCall& last(const std::string& method) const;
  // Answers a kept callback handle with a text, as the SDK does.
  static bool answer(int handle, const std::string& text) { return sdktest::answer(handle, text); }

  std::vector<SdkCall> sdk;
  std::vector<std::string> toasts;
};

}  // namespace servicestest
