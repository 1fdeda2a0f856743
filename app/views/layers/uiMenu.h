#pragma once
// The main menu panel: the entries its host adds, as vertical captions in
// five columns read from right to left, on the column panel (uiBottomMenu:
// the white frame, its four rules and the close hint over a dimmed screen). Choosing an entry reports its page, runs the host's
// callback and closes the panel (the quit callback does not run); a tap
// anywhere else closes it through the quit callback.
//
// The host creates it, adds it to its screen (the panel is built when it
// enters), adds the entries and calls show() once. Entries added after show
// are not shown. The collection entry carries a pulsing gift box when a
// card's reward waits (read once, at show). Entered by name as a screen of
// its own (an empty panel), closing it enters the main scene.

#include <functional>
#include <memory>
#include <vector>

#include "app/QVView.h"
#include "app/model/screens/mMenuPanel.h"

class uiMenu : public QVView {
 public:
  static constexpr int mtEnding = mMenuPanel::mtEnding;
  static constexpr int mtSetting = mMenuPanel::mtSetting;
  static constexpr int mtAchieve = mMenuPanel::mtAchieve;
  static constexpr int mtAbout = mMenuPanel::mtAbout;
  static constexpr int mtIllustrated = mMenuPanel::mtIllustrated;
  static constexpr int mtGiftExchange = mMenuPanel::mtGiftExchange;
  static constexpr int mtForum = mMenuPanel::mtForum;
  static constexpr int mtOldEnding = mMenuPanel::mtOldEnding;
  static constexpr int mtNotice = mMenuPanel::mtNotice;
  static constexpr int mtShop = mMenuPanel::mtShop;
  static constexpr int mtMainSceneStyle = mMenuPanel::mtMainSceneStyle;
  static constexpr int mtPrivacy = mMenuPanel::mtPrivacy;

  static constexpr const char* kName = "uiMenu";
  static constexpr const char* kGift = "liwuhezi";

  struct Menu {
    int kind;
    std::function<void()> callback;
  };

  static std::shared_ptr<uiMenu> create();
  uiMenu();

  void addMenu(int kind, std::function<void()> callback);
  void setOnQuitCallback(std::function<void()> callback);
  // Places the entries added so far on the panel.
  void show();
  // The quit callback, then the removal.
  void onQuit();

  void setupUiOnEnterDidFinish() override;

  const std::vector<Menu>& menus() const { return menus_; }
  // The panel area the entries stand on (nullptr before the panel is built).
  engine::Node* panel() const { return panel_; }
  // The touch area of entry n as shown (nullptr when not shown).
  engine::Node* entryButton(std::size_t n) const;

 protected:
  void afterCreate() override;

 private:
  void onChoose(std::size_t n);
  void close();

  std::vector<Menu> menus_;
  std::function<void()> onQuit_;
  engine::Node* panel_ = nullptr;
  std::vector<engine::Node*> buttons_;
  bool shown_ = false;
  bool closed_ = false;
};
