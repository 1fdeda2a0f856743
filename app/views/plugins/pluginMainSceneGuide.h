#pragma once
// The main screen's guides to new buildings (mMainSceneGuide picks which):
// the screen dimmed, the building's button lifted above the dimming inside
// a pulsing glow with fireflies, a tip over it and a voice. Only the lifted
// building can be tapped; the guide is stored as done when its overlay
// leaves the scene (the player went in through the building).
//
// Bound by name by the main scene, which calls tryBeginGuide after each
// rebuild of its map, asks isBusyNewbieGuide, and answers
// "getButtonForGuide" (the button for a key, the map scrolled to it) on its
// host table.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "engine/Types.h"

namespace engine {
class Node;
}

class pluginMainSceneGuide : public Component {
 public:
  static constexpr const char* kName = "pluginMainSceneGuide";
  static constexpr const char* kOverlayName = "mainGuideOverlay";

  pluginMainSceneGuide();
  ~pluginMainSceneGuide() override;

  void tryBeginGuide();
  bool isBusyNewbieGuide() const { return isBusy_; }
  void finishCurrentGuide();

  const std::string& currentKey() const { return key_; }

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"tryBeginGuide", "isBusyNewbieGuide", "finishCurrentGuide"};
  }
  void onBind_() override;
  void onUnbind_() override;

 private:
  void markDone(const std::string& key);
  // The overlay that swallows every tap and the veil on it; the veil, once
  // gone, stores the guide as done. Returns the veil.
  engine::Node* openVeil(engine::Node* host);

  bool isBusy_ = false;
  std::string key_;
  std::weak_ptr<engine::Node> overlay_;
  std::weak_ptr<engine::Node> button_;
  std::weak_ptr<engine::Node> buttonParent_;
  engine::Vec2 buttonPos_{};
  engine::Vec2 buttonAnchor_{};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
