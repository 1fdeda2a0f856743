#pragma once
// The entries the main screen puts into its menu, in their order, when each
// is there, and what a tap on it does: a screen pushed or entered by name
// (the ones that leave the main screen mark the menu to reopen on return), a
// dialog over the main screen (whose dismissal opens the menu again), or a
// call to the publisher's services.

#include <string_view>
#include <vector>

namespace mMainMenuEntries {

enum class When { Always, AchievementEnabled, OldEndingEnabled };
enum class Road { Push, Enter, Dialog, Call };

struct Entry {
  int kind;             // a kind of the menu panel (mMenuPanel)
  const char* handler;  // the main screen's handler
  When when;
  Road road;
  const char* target;  // the scene or dialog class; nullptr for a call
  bool marksMenu;      // sets the menu's key before leaving the main screen
};

// All eleven, in menu order.
const std::vector<Entry>& table();
// The entries shown with the two settings as given, in menu order.
std::vector<const Entry*> entries(bool achievementEnabled, bool oldEndingEnabled);
// The entry of a kind, or nullptr.
const Entry* find(int kind);

// Whether closing the dialog of an entry opens the menu again on the main
// scene of that class: the credits always; settings, style and privacy only
// on the two palace-map styles (class names beginning "sMainEasy").
bool reopensMenuOnDismiss(int kind, std::string_view mainScene);

}  // namespace mMainMenuEntries
