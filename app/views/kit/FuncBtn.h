#pragma once
// A function button built from a configuration row ({icon, event}): a tap
// sends the row's event on the global bus; a badge on its top-right corner
// shows a count. The game data has no table of these rows: a lookup can be
// installed (setConfigLookup); without one createWithId finds nothing.

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"

class FuncBtn : public engine::Node {
 public:
  using Lookup = std::function<std::optional<nlohmann::json>(long long id)>;
  static void setConfigLookup(Lookup lookup);

  // nullptr when no row has that id.
  static std::shared_ptr<FuncBtn> createWithId(long long id);
  static std::shared_ptr<FuncBtn> createWithCfg(const nlohmann::json& cfg);

  void setTouchEnabled(bool on);
  // 0 hides a badge shown before; below 0 shows "0", above 99 "99+",
  // otherwise the number (0 included, when no badge was shown yet).
  void setBadge(int n);
  engine::Label* badge() const { return badge_.get(); }
  engine::ui::Button* button() const { return btn_.get(); }

 private:
  nlohmann::json cfg_;
  std::shared_ptr<engine::ui::Button> btn_;
  std::shared_ptr<engine::Label> badge_;
};
