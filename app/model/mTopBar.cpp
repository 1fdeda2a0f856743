/*
 * Picks the lantern picture for the main scene style; styles other than "sMainEasy" get the second
 * one.
 */
#include "app/model/mTopBar.h"

#include "app/model/mPlayerSettings.h"

namespace mTopBar {

std::string lanternImage(std::string_view storedStyle) {
  return storedStyle == "sMainEasy" ? "levelui/denglong" : "levelui/denglong1";
}

std::string lanternImage() { return lanternImage(mPlayerSettings::getMainSceneWhich()); }

}  // namespace mTopBar
