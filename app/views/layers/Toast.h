#pragma once
// The toast: a short message that rises from the bottom of the running scene,
// stays, fades and goes (0.7 s plus its time on screen). Reached everywhere
// through TOAST and TOASTD (gUtils.h), which the layers below the views reach
// as playerNotices::toast (installed by gameMain::installLinks).
//
// Keys: a keyed toast is dropped while the key equals the key of the toast
// last shown (Toast::curKey). A toast without key clears the key, and the end
// of any toast (its own removal, or its scene going away) clears it too,
// whichever toast set it. Toasts are not stacked: several at once overlap.
//
// An empty text shows nothing and logs an error; so does a toast with no
// running scene. Neither touches the key.

#include <optional>
#include <string>

#include "engine/Node.h"

class Toast {
 public:
  // Shows text for `seconds` after it has risen. Returns the box shown, or
  // nullptr when nothing was shown.
  static engine::Node* makeText(const std::string& text, float seconds = 1.f,
                                std::optional<std::string> key = std::nullopt);
  // makeText(text, seconds) without key after `delay` seconds on the global
  // scheduler; gives the scheduler's handle.
  static int makeTextDelayed(const std::string& text, float seconds, float delay);

  // The key of the toast on screen, or none.
  static const std::optional<std::string>& curKey();
  // Back to no key (tests).
  static void reset();
};
