#pragma once
// The two styles of the main screen and the choice between them.
//
// A style is a scene class derived from sMainBase; the styles differ only in
// their background, their palace map, the sheet they add on entry, the key
// under which their map's scroll position is kept and the lantern image of
// the top bar. The rich style "sMainEasy" is the default; a new install is
// given the light style "sMainEasy2" at start-up.
//
// The stored choice ({"scene": name} under "kMainSceneWhich") is read through
// chosen(): a name that is no style (a hand-edited or damaged setting) falls
// back to the default style, with a warning, so every road that opens the
// main screen opens a scene that exists.

#include <string>
#include <string_view>
#include <vector>

struct sMainStyle {
  const char* scene;      // class name
  const char* layout;     // palace-map layout
  const char* sheet;      // sprite sheet added on entry
  const char* scrollKey;  // memory key of the map's scroll position
  const char* lantern;    // lantern image of the top bar
  bool light;             // light ground with the edge images
};

namespace sMainStyles {

inline constexpr const char* kDefault = "sMainEasy";

// Both styles, rich first.
const std::vector<sMainStyle>& all();
// The style of a class name, or nullptr.
const sMainStyle* find(std::string_view scene);
// The name itself when it is a style, else the default style.
std::string resolve(std::string_view stored);
// The style the player settings name, resolved as above.
std::string chosen();

}  // namespace sMainStyles
