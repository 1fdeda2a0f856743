#pragma once
// The palace guide "宫廷指南": the help text of one help key (gameHelpTexts)
// in vertical columns read from right to left, on a framed panel (the visible
// size less 50 on every side) over a dimmed screen. A row too wide for the
// panel scrolls sideways, opened at its right end so the first lines show,
// with a small arrow at the left edge pointing on. A tap anywhere but on the
// scrolling text closes it, the back button "fanhui" too.
//
// Registered by name: openers create it with {"gamemode": key} and add it to
// their scene (or call show(), which adds it to the running scene). Entered
// by name as a screen of its own, closing it goes to the main scene.

#include <memory>

#include <nlohmann/json.hpp>

#include "app/QVView.h"

namespace engine::ui {
class ScrollView;
}

class uiGameHelp : public QVView {
 public:
  static constexpr const char* kTitle = "宫廷指南";
  static constexpr const char* kName = "uiGameHelp";

  static std::shared_ptr<uiGameHelp> create(const nlohmann::json& key);

  // Adds the dialog at the centre of the running scene.
  void show();
  void onQuit();
  void setupUiOnEnterDidFinish() override;

  const nlohmann::json& gamemode() const { return gamemode_; }
  engine::Node* bg() const { return bg_; }
  engine::Node* btnHoldon() const { return btnHoldon_; }
  engine::Node* text() const { return text_; }
  engine::ui::ScrollView* scroll() const { return scroll_; }
  engine::Node* arrow() const { return arrow_; }

 protected:
  void afterCreate() override;

 private:
  void _refreshUI();

  nlohmann::json gamemode_;
  engine::Node* bg_ = nullptr;
  engine::Node* btnHoldon_ = nullptr;
  engine::Node* text_ = nullptr;
  engine::ui::ScrollView* scroll_ = nullptr;
  engine::Node* arrow_ = nullptr;
};
