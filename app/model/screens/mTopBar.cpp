/*
 * Chooses the lantern picture for a style name, either given by the caller or read from the player
 * settings.
 */
#include "app/model/screens/mTopBar.h"

#include "app/model/player/mPlayerSettings.h"

namespace mTopBar {

std::string lanternImage(std::string_view storedStyle) {
  return storedStyle == "sMainEasy" ? "levelui/denglong" : "levelui/denglong1";
}

std::string lanternImage() { return lanternImage(mPlayerSettings::getMainSceneWhich()); }

}  // namespace mTopBar
