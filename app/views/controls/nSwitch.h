#pragma once
// A vertical two-position switch for a player setting: "开" above, "关"
// below, the ring "menu_circle" on the current position and, when both icons
// are given, an icon above showing the state. A tap on either position sets
// it and reports it, also when it was set already. Creating the switch shows
// the current setting and reports it once.
//
// The four switches of the settings dialog bind it to the music and effect
// switches of the audio facade and to the name-card and live-rank settings;
// each reports the current setting once more after the set-up, so creating
// one writes the setting back (an unset setting stays unset).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVView.h"

class nSwitch : public QVView {
 public:
  struct Options {
    std::optional<std::string> iconOn;
    std::optional<std::string> iconOff;
    // The current setting; no value counts as off.
    std::function<std::optional<bool>()> getCurState;
    // The new state (no value when an unset setting is shown again).
    std::function<void(std::optional<bool>)> onStatusChanged;
  };

  explicit nSwitch(Options options);

  // Shows the state (no value shows off) and reports it.
  void switchToOn(std::optional<bool> on);

  bool iconEnabled() const { return iconEnabled_; }
  engine::Node* spOn() const { return spOn_; }
  engine::Node* spOff() const { return spOff_; }
  engine::Node* lblOn() const { return lblOn_; }
  engine::Node* lblOff() const { return lblOff_; }
  engine::Node* spMask() const { return spMask_; }

 protected:
  void afterCreate() override;
  std::optional<bool> currentState() const;

 private:
  Options options_;
  bool iconEnabled_ = false;
  engine::Node* spOn_ = nullptr;
  engine::Node* spOff_ = nullptr;
  engine::Node* lblOn_ = nullptr;
  engine::Node* lblOff_ = nullptr;
  engine::Node* spMask_ = nullptr;
};

// "music_is_on" (default on) and the music of the audio facade.
class nMusicSwitch : public nSwitch {
 public:
  nMusicSwitch();

 protected:
  void afterCreate() override;
};

// "effect_is_on" (default on) and the effects of the audio facade.
class nEffectSwitch : public nSwitch {
 public:
  nEffectSwitch();

 protected:
  void afterCreate() override;
};

// Whether the name card shows in a game (unset counts as off).
class nNamecardSwitch : public nSwitch {
 public:
  nNamecardSwitch();

 protected:
  void afterCreate() override;
};

// Whether the live rank shows in a game (unset counts as off).
class nRankInGameSwitch : public nSwitch {
 public:
  nRankInGameSwitch();

 protected:
  void afterCreate() override;
};
