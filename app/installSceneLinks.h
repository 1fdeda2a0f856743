#pragma once
// The one list of what screens take from outside: every opener, maker and
// link that a scene, a dialog queue or the application object is handed by
// the part that builds it. The game's start-up calls installSceneLinks()
// once, in gameMain::serviceLoads, before any scene exists; a test that
// builds scenes without the start-up calls it (or one entry's install())
// from its fixture.
//
// In it, in order:
//   - the game scenes' links (GameSceneLinks): the live rank label and the
//     leaderboard detail (rankSceneLinks), the collection in play
//     (charIllustratedSceneLinks), the next-level label and the unlock
//     celebration (unlockSceneLinks), the first game-over guide
//     (guideSceneLinks), the level menu, the restart confirmation, the replay
//     lottery and the god killer's button (levelMenuLinks);
//   - the close notifier of every queued dialog (UIQueue, from the node kit:
//     qv::ui::installDialogCloseNotifier);
//   - the application object's loading factory (uiLoadingFactory::install).
//
// A new link belongs here; a setter that the player's road leaves empty is a
// fault.

void installSceneLinks();
