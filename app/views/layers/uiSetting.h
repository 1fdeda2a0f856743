#pragma once
// The settings dialog of the main menu: the music, effects, live-rank and
// (where allowed) name-card switches in the columns of the column panel,
// titled "设置" in the rightmost column (see mSettingColumns). A switch stores
// and applies its setting the moment it is tapped; there is nothing to
// confirm. A tap anywhere outside the switches closes the dialog: the dismiss
// callback first, then the removal.
//
// Built when it enters the running screen. Entered by name as a screen of its
// own, closing it goes to the main scene.

#include <functional>
#include <memory>

#include "app/QVView.h"

class uiBottomMenu;

class uiSetting : public QVView {
 public:
  static constexpr const char* kName = "uiSetting";

  static std::shared_ptr<uiSetting> create();

  void setOnDismissCallback(std::function<void()> callback) { cbOnDismiss_ = std::move(callback); }
  // Hosts call it after adding the dialog; it does nothing.
  void show() {}
  // The dismiss callback when set, then the removal.
  void onQuit();

  void setupUiOnEnterDidFinish() override;

  // The panel area the columns stand on (nullptr before the build).
  engine::Node* panelArea() const;

 protected:
  void afterCreate() override;

 private:
  std::function<void()> cbOnDismiss_;
  std::shared_ptr<uiBottomMenu> panel_;
};
