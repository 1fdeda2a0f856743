#pragma once
// netchecker: whether the device is online, and every change announced. The
// native network monitor (Android: Taverlind/NetworkStateChecker; iOS: class
// NetworkStateChecker) reports changes as {state: "succ" | other}; on the
// desktop nothing reports and the answer is "not connected".
//
// A change, 0.1 s after it arrives: the memory key "kNetworkState" takes the
// state, EVT_NETWORK_STATE_UPDATED goes over the global bus with the state as
// payload, and a toast tells the player.
#include <string>

namespace netchecker {

inline constexpr const char* EVT_NETWORK_STATE_UPDATED = "EVT_NETWORK_STATE_UPDATED";
inline constexpr const char* kNetworkStateKey = "kNetworkState";

// Registers the change handler with the platform (once per run).
void init();
// The remembered state, else the platform's answer (then remembered).
bool isNetworkConnected();

}  // namespace netchecker
