#pragma once
// The wardrobe: a panel of the visible width that slides up from below its
// parent and lists the pieces the player owns, clothes on tab 1 and hair on
// tab 2, smallest id first. Touching a piece that is not worn puts it on;
// touching a tab shows its list (and the panel, when hidden). The lists
// follow the player's clothes and hair items as they change.
//
// Events on its event component: "onTabSelected" (tab index).

#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "app/model/player/User.h"

class huanzhuangTabs;

namespace engine::ui {
class ScrollView;
}

class uiHuanzhuang : public QVView {
 public:
  static constexpr float kHeight = 380.f;
  static constexpr float kCellWidth = 250.f;
  static constexpr float kCellHeight = 290.f;

  static std::shared_ptr<uiHuanzhuang> create();
  ~uiHuanzhuang() override;

  // Out of sight: anchored at the top centre, 75 below the parent's bottom centre.
  void setHide();
  void show();
  void hide();
  bool isShown() const { return shown_; }

  // Tab 1 clothes, 2 hair.
  void showHuanzhuangType(int index);
  int currentTab() const { return tab_; }
  // The player's items of a slot, smallest id first.
  std::vector<User::ItemPtr> getItemsForType(long long slot) const;
  // Puts the touched piece on unless it is worn already.
  void onItemTouched(long long itemid);

  std::string addEventListener(const std::string& name, qv::QvListener handler);
  engine::ui::ScrollView* list() const { return list_; }
  engine::Node* tabButton(int index) const;

  void onEnter() override;
  void onExit() override;

 protected:
  void afterCreate() override;

 private:
  void reloadList();
  void onTabSelected(int index);

  std::unique_ptr<huanzhuangTabs> tabs_;
  // The cards of the list before the last reload: a touched card may still be
  // answering its touch while the list is rebuilt.
  std::vector<engine::Node::Ptr> retired_;
  int tab_ = 1;
  bool shown_ = false;
  engine::Node* panel_ = nullptr;
  engine::ui::ScrollView* list_ = nullptr;
  std::weak_ptr<User> user_;
  std::string itemHandle_;
};
