#pragma once
// The in-level menu that the game scene's settings button opens: back to the
// palace, restart, the level's leaderboard, and the music and sound-effect
// switches. Its content is the layout lBottomMenu (a 400 x 600 panel) over
// the light paper pattern, the roof strip "levelui/wuding_2" filling the gap
// between the two roof ends. It pops in when created and closes on a tap
// outside it once the pop-in has ended (uiPopDialog).
//
//   auto menu = QVView::make<uiLevelMenu>();
//   menu->setCbOnBack([] { ... });     // unset: the button does nothing
//   qv::ui::addToCenter(menu, scene);
//
// The switches store "music_is_on" / "effect_is_on" (both on by default) at
// once and switch the audio facade (AudioHelper::enableMusic / enableEffect).

#include <functional>
#include <string>

#include "app/views/layers/uiPopDialog.h"

namespace engine::ui {
class Button;
}

class uiLevelMenu : public uiPopDialog {
 public:
  static constexpr const char* kMusicKey = "music_is_on";
  static constexpr const char* kEffectKey = "effect_is_on";

  void setCbOnBack(std::function<void()> action) { cbOnBack_ = std::move(action); }
  void setCbOnReplay(std::function<void()> action) { cbOnReplay_ = std::move(action); }
  void setCbOnRank(std::function<void()> action) { cbOnRank_ = std::move(action); }

  // The switches' taps: store the opposite value, redraw, tell the facade.
  void onMusic();
  void onEffect();
  // Whether a switch reads on (the stored value, on by default).
  static bool musicOn();
  static bool effectOn();

  engine::ui::Button* button(const std::string& name) const;

 protected:
  void afterCreate() override;

 private:
  void buildRoofStrip();
  void bindButtons();
  void redrawSwitches();

  engine::Node* layout_ = nullptr;
  std::function<void()> cbOnBack_, cbOnReplay_, cbOnRank_;
};
