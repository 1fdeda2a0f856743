#pragma once
// The in-level dialogs a game scene reaches through its links: the level menu
// (uiLevelMenu: back, restart followed by the menu's own dismissal,
// leaderboard), the restart confirmation (uiReplayConfirm: restart dismisses
// it, then restarts), the replay lottery (uiLotteryOnReplay) and the god
// killer's button (pluginGodKiller bound to the scene, when the scene is an
// item button delegate). Each dialog stands over the scene at z order 100.
// Installed at start-up by installSceneLinks() (app/installSceneLinks.h);
// install() puts them in place again (tests that reset the links).

namespace levelMenuLinks {

inline constexpr int kDialogZOrder = 100;

void install();

}  // namespace levelMenuLinks
