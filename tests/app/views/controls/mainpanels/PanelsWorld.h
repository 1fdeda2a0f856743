#pragma once
// The world of the main screen's panels: the player-data world with the
// package's art, the check-in record on a fixed date, a network checker the
// test sets, and the Android road to the publisher's SDK and the analytics
// SDK through fake native classes that record every call and keep the
// callback handles the test answers.

#include <string>
#include <vector>

#include "support/FakePublisherSdk.h"
#include "support/RequestTestSupport.h"

namespace panelstest {

using NativeCall = sdktest::SdkCall;

class PanelsWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connected (and this run's archive fetched) or not.
  void online(bool up);
  static void logIn() { sdktest::logIn(); }
  // The local noon of a day of December 2026.
  void at(int day, int hour = 12);

  std::vector<NativeCall> callsOf(const std::string& method) const { return sdktest::callsOf(sdk, method); }
  // The values sent as the "checkin7" analytics event, in order.
  std::vector<std::string> checkinReports() const;
  static bool answer(int handle, const std::string& text) { return sdktest::answer(handle, text); }

  void tap(const engine::Node* node);
  // Nodes of that name under the running scene.
  std::vector<engine::Node*> all(const std::string& name) const;
  // A label or rich text of the running scene reads exactly this.
  bool shows(const std::string& text) const;

  std::vector<NativeCall> sdk;
  std::vector<std::string> bridgeToasts;
  std::vector<long long> goldTips;
};

}  // namespace panelstest
