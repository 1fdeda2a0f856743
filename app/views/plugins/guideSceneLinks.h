#pragma once
// Installs the swipe scenes' link to the first game-over guide
// (pluginGuideOnGameOver0, bound onto the scene). Done at
// static-initialisation time; tests call install() again after
// GameSceneLinks::resetAll().
namespace guideSceneLinks {
void install();
}
