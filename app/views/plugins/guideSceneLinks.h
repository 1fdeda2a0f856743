#pragma once
// Installs the swipe scenes' link to the first game-over guide
// (pluginGuideOnGameOver0, bound onto the scene). Done at start-up by
// installSceneLinks() (app/installSceneLinks.h); tests call install() again
// after GameSceneLinks::resetAll().
namespace guideSceneLinks {
void install();
}
