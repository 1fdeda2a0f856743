#pragma once
// The main screen's top area and its menu: the row of lanterns (check-in,
// mail, leaderboards, menu) with the shop button below, the leaderboard
// chooser, the menu panel with the main screen's entries, and what each
// entry does. Built anew into the scene's top area by every rebuild.
//
// Memory keys (sMainPanels): opening the leaderboard chooser sets
// kMainOpenRank, its back action clears it; the entries that leave the main
// screen set kMainOpenMenu, the menu's own close clears it; a build reopens
// the menu, then the chooser, when its key is exactly true and that panel is
// not still open (a rebuild never stacks a second one).
//
// A screen or dialog an entry names that this build lacks is logged and the
// entry does nothing (no key is set). Menus, choosers and dialogs stand at
// z order kDialogZ over the map and the top area.

#include <memory>

#include "engine/Node.h"

class sMainBase;
class uiMenu;
class uiRankSelect;

namespace mainTopMenus {

inline constexpr int kDialogZ = 100;
// The gift codes are redeemed through the publisher's SDK, which only the
// phone builds carry; elsewhere the entry says so.
inline constexpr const char* kGiftCodeUnavailable = "兑换码只能在手机上使用哦";

// Fills the scene's top area (already in place, empty): the two rows, then
// the panels whose keys ask to be reopened.
void _setupTopMenus(sMainBase& main);

engine::Node::Ptr _createBtnCheckin(sMainBase& main);
engine::Node::Ptr _createBtnMail(sMainBase& main);
engine::Node::Ptr _createBtnRank(sMainBase& main);
engine::Node::Ptr _createBtnMenu(sMainBase& main);
engine::Node::Ptr _createBtnShop(sMainBase& main);

std::shared_ptr<uiRankSelect> onDisplayRank(sMainBase& main);
std::shared_ptr<uiMenu> onDisplayMenu(sMainBase& main);

// The entries' handlers.
void onEnterJieju(sMainBase& main);
void onDisplayShezhi(sMainBase& main);
void onEnterChengjiu(sMainBase& main);
void onDisplayGuanyu(sMainBase& main);
void onDisplayIllustrated(sMainBase& main);
void onGiftExchange(sMainBase& main);
void onEnterJiejuOld(sMainBase& main);
void onShowNotice(sMainBase& main);
void onEnterShop(sMainBase& main);
void onChooseMainSceneStyle(sMainBase& main);
void onShowPrivacy(sMainBase& main);
// The community view of the social bridge; no entry leads here.
void onEnterForum(sMainBase& main);

// Runs the handler of a menu kind: the scene's own member of the handler's
// name when it has one (a main scene that handles an entry its own way),
// else the one here; a kind the main screen never adds is logged.
void runEntry(sMainBase& main, int kind);

}  // namespace mainTopMenus
