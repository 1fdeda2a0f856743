#pragma once
// The map buildings' scenes and the dialogs they open: a closed floor of the
// demon tower opens the locked-level dialog (uiLockedNm) of its level row,
// the gods' platform and the princess hall open the palace guide
// (uiGameHelp) of their help key. Each dialog stands over the scene at z
// order 100. Installed at start-up by installSceneLinks()
// (app/installSceneLinks.h); install() puts them in place again (tests that
// reset the links).

namespace hallSceneLinks {

inline constexpr int kDialogZOrder = 100;

void install();

}  // namespace hallSceneLinks
