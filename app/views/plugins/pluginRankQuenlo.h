#pragma once
// The account panel at the foot of the leaderboard screens: while the
// player is logged in a button to change the nickname, otherwise a short
// failure line under a retry button that logs in silently. After a
// successful nickname change or login it calls the host's _onUserLogin so
// that the host rebuilds.
//
// Needs of the host (through its member table): "btnHoldon", giving the
// node (engine::Node*) the panel goes into, and optionally "_onUserLogin".

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "engine/Node.h"

class pluginRankQuenlo : public Component {
 public:
  static constexpr const char* kName = "pluginRankQuenlo";

  // The kinds of button; the leaderboard screens show NICKNAME or ANNOY_LOGIN.
  enum ButtonKind { NICKNAME = 1, LOGIN = 2, BIND = 3, ANNOY_LOGIN = 4 };

  static constexpr const char* kNicknameText = "更新昵称";
  static constexpr const char* kRetryLine = "刷新排行榜失败，请重试";
  static constexpr const char* kRetryText = "点我重试";

  pluginRankQuenlo();

  // Places the panel for the login state of this moment into btnHoldon.
  void pSetupQuenloRankSummary();

 protected:
  std::vector<std::string> _exportedMethods() override { return {"pSetupQuenloRankSummary"}; }

 private:
  engine::Node::Ptr buildKind(ButtonKind kind);
  void onNickname();
  void onRetry();
  // Calls the host's _onUserLogin when the plug-in and its host still exist.
  static void notifyHost(const std::weak_ptr<Component>& self);
};
