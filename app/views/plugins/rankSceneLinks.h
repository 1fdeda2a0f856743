#pragma once
// The leaderboard parts a game scene reaches through its links: the live
// rank label (pluginRankTip bound to the scene, the scene standing in as its
// RankTipHost) and the leaderboard detail the level menu opens, whose "quit"
// gives the scene its input back. Installed at start-up by
// installSceneLinks() (app/installSceneLinks.h); install() puts them in place
// again (tests that reset the links).

namespace rankSceneLinks {

void install();

}  // namespace rankSceneLinks
