#pragma once
// Installs the game scenes' links to the next-level label
// (pluginUnlockGuankaTip, bound onto the scene) and to the unlock
// celebration (uiUnlockMode). Done at start-up by installSceneLinks()
// (app/installSceneLinks.h); tests call install() again after
// GameSceneLinks::resetAll().
namespace unlockSceneLinks {
void install();
}
