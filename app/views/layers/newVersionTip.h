#pragma once
// The what's-new tip: a one-time notice of what a build changed, asked for
// by the loading scene. A build carries at most one tip, written for one
// Android build version; it shows once per installation and general build
// version (the persisted switch "newVersionTip:<build version>"), on Android
// and in the simulator only, and a tap anywhere removes it.
//
// Used through the class: no instance is made; the tip on screen is a black
// backdrop (alpha 180) holding a screen-sized transparent button and the
// title over the left-aligned lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/QVView.h"
#include "engine/Node.h"

class newVersionTip : public QVView {
 public:
  struct Tip {
    std::string version;  // the Android build version it is written for
    std::string title;
    std::vector<std::optional<std::string>> desc;  // a missing line shows empty
  };

  // The build's tip.
  static const Tip& buildTip();
  // Shows the build's tip when the Android build version (the build's own by
  // default) is the one it is written for; the backdrop, or nullptr.
  static engine::Node* showIfAny(std::optional<std::string_view> androidVersion = std::nullopt);
  // Shows the tip once per build version, on Android and in the simulator.
  static engine::Node* _showTipAndroid(const Tip& tip);

  static std::string shownKey();
};
