/*
 * Makes single-image buttons; the plain-action form wraps its action and passes it to the
 * full-callback form.
 */
#include "app/views/controls/imageButton.h"

std::shared_ptr<QVButton> imageButton(const std::string& image, qv::ui::ButtonCallback onTap) {
  return qv::ui::newButton({.normal = image,
                            .pressed = "",
                            .disabled = "",
                            .plist = false,
                            .scale9 = false,
                            .size = {},
                            .presseffect = true,
                            .cb = std::move(onTap),
                            .userdata = {}});
}

std::shared_ptr<QVButton> imageButton(const std::string& image, std::function<void()> onTap) {
  // The lambda's three parameters select the ButtonCallback overload, so this does not call
  // itself. An empty action makes a tap do nothing.
  return imageButton(image, [onTap = std::move(onTap)](auto*, auto, const std::any&) {
    if (onTap) onTap();
  });
}
