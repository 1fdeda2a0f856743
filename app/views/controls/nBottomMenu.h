#pragma once
// The menu button that opens the bottom menu: a panel (uiBottomMenu) with
// the entries added, five to a row from right to left and rows from the top
// down, each a vertical caption whose tap runs its action and closes the
// panel, and the music and effect switches.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVView.h"

class uiBottomMenu;

class nBottomMenu : public QVView {
 public:
  // Entry kinds; mtNull keeps its place in the grid and shows nothing.
  enum Kind {
    mtBack = 1,
    mtReplay = 2,
    mtEnding = 3,
    mtGod = 4,
    mtHelp = 5,
    mtHuanghou = 6,
    mtHeti2 = 7,
    mtForum = 8,
    mtRanksNm = 9,
    mtHuangzi = 10,
    mtLenggong = 11,
    mtRanksLg = 12,
    mtShop = 13,
    mtNull = 14,
  };
  struct Entry {
    int kind;
    std::function<void()> action;
  };

  nBottomMenu() = default;

  // The caption of a kind ("" for mtNull and unknown kinds).
  static std::string caption(int kind);
  // The centre of the k-th entry (from 1) as a fraction of the area.
  static engine::Vec2 cellOf(int k);

  void addMenu(int kind, std::function<void()> action);
  // Opens a new panel on the running scene; gives it (nullptr with no scene).
  std::shared_ptr<uiBottomMenu> onDisplay();
  const std::vector<Entry>& menus() const { return menus_; }

 protected:
  void afterCreate() override;

 private:
  std::vector<Entry> menus_;
};
