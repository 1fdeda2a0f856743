#pragma once
// The social-network bridge. Every platform takes the simulator module, so in
// every build the social SDK is logged out, score reports succeed without
// sending anything and leaderboards are placeholders. The Android and iOS
// modules map the same operations onto native calls; the facade never picks
// them (makeAndroidModule / makeIOSModule make them for tests).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace ktplay {

using Done = std::function<void()>;
using OnValue = std::function<void(const nlohmann::json&)>;

class Module {
 public:
  virtual ~Module() = default;
  virtual void show() = 0;
  virtual bool isEnabled() = 0;
  virtual bool isLoggedIn() = 0;
  virtual void showLoginView(bool closable, OnValue onOk, OnValue onFail) = 0;
  virtual void reportScore(double score, const std::string& leaderboardId, OnValue onOk, OnValue onFail) = 0;
  // onOk(leaderboard record: id, name, items, myRank, myScore, myOriginScore).
  virtual void globalLeaderboard(const std::string& leaderboardId, int startIndex, int count, OnValue onOk,
                                 OnValue onFail) = 0;
  virtual void setLoginStatusChangedCallback(OnValue onLogin, OnValue onLogout) = 0;
  virtual void currentAccount(OnValue callback) = 0;
  virtual void setDidDispatchRewardCallback(OnValue callback) = 0;
  virtual void setOnNewActivityStatusChangedCallback(std::function<void(bool)> callback) = 0;
  virtual void showRedemptionView() = 0;
  virtual void test(OnValue callback) = 0;
  virtual void start() = 0;
};

std::unique_ptr<Module> makeSimulatorModule();
std::unique_ptr<Module> makeAndroidModule();
std::unique_ptr<Module> makeIOSModule();

// The facade: the simulator module on every platform.
Module& module();
inline void show() { module().show(); }
inline bool isEnabled() { return module().isEnabled(); }
inline bool isLoggedIn() { return module().isLoggedIn(); }
inline void showLoginView(bool closable, OnValue onOk = {}, OnValue onFail = {}) {
  module().showLoginView(closable, std::move(onOk), std::move(onFail));
}
inline void reportScore(double score, const std::string& id, OnValue onOk = {}, OnValue onFail = {}) {
  module().reportScore(score, id, std::move(onOk), std::move(onFail));
}
inline void globalLeaderboard(const std::string& id, int start, int count, OnValue onOk, OnValue onFail = {}) {
  module().globalLeaderboard(id, start, count, std::move(onOk), std::move(onFail));
}

// Shared logic: the login-status callbacks do nothing, rewards go to
// onRwardReceived.
void init();
// {item id text: count}: announced as "on_ktplay_reward" each, then the
// mode-unlock items are synced and the rest acquired.
void onRwardReceived(const nlohmann::json& rewards);

}  // namespace ktplay
