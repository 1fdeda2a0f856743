/*
 * Keeps the style table and turns the player's stored scene name into one that is in it, so
 * callers of chosen never get an unknown name.
 */
#include "app/views/scenes/meta/sMainStyles.h"

#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/qvLog.h"

namespace sMainStyles {

const std::vector<sMainStyle>& all() {
  static const std::vector<sMainStyle> styles = {
      {"sMainEasy", "lShouyeEasy", "spsheet/shouye", "sMainEasy_sv_pos", "levelui/denglong", false},
      {"sMainEasy2", "lShouyeEasy2", "spsheet/shouye2", "sMainEasy2_sv_pos", "levelui/denglong1", true},
  };
  return styles;
}

// The pointer leads into the static table and stays valid for the whole run; matching is exact and
// case-sensitive.
const sMainStyle* find(std::string_view scene) {
  for (const auto& style : all())
    if (scene == style.scene) return &style;
  return nullptr;
}

std::string resolve(std::string_view stored) {
  if (find(stored)) return std::string(stored);
  qv::log::warn("sMainStyles - unknown main style, default used", std::string(stored), kDefault);
  return kDefault;
}

std::string chosen() { return resolve(mPlayerSettings::getMainSceneWhich()); }

}  // namespace sMainStyles
