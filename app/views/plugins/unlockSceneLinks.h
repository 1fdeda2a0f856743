#pragma once
// Installs the game scenes' links to the next-level label
// (pluginUnlockGuankaTip, bound onto the scene) and to the unlock
// celebration (uiUnlockMode). Done at static-initialisation time; tests call
// install() again after GameSceneLinks::resetAll().
namespace unlockSceneLinks {
void install();
}
