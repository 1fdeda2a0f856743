/*
 * Turns a key name into a KeyCode, ignoring case: the fixed names are tried first, then single
 * digits and letters.
 */
#include "engine/Event.h"

#include <cctype>

namespace engine {

KeyCode keyCodeFromName(const std::string& raw) {
  std::string name;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char c : raw) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "back" || name == "escape") return KeyCode::Back;
  if (name == "menu") return KeyCode::Menu;
  if (name == "enter" || name == "return") return KeyCode::Enter;
  if (name == "space") return KeyCode::Space;
  if (name == "backspace") return KeyCode::Backspace;
  if (name == "tab") return KeyCode::Tab;
  if (name == "left") return KeyCode::Left;
  if (name == "right") return KeyCode::Right;
  if (name == "up") return KeyCode::Up;
  if (name == "down") return KeyCode::Down;
  // "7" becomes Key0 + 7, which is Key7, so the enum must keep its digits consecutive.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Key0) + (name[0] - '0'));
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
  return KeyCode::Unknown;
}

}  // namespace engine
