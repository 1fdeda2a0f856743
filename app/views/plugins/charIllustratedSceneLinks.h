#pragma once
// The collection a game scene reaches through its links: pluginCharIllustrated
// bound onto the scene (an adapter answering for the scene as its
// CharIllustratedHost), its strip above the board, and its offers of the
// characters that come onto the board. Installed at start-up by
// installSceneLinks() (app/installSceneLinks.h); install() puts it in place
// again (tests that reset the links).

namespace charIllustratedSceneLinks {

void install();

}  // namespace charIllustratedSceneLinks
