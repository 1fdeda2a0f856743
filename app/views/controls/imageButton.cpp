#include "app/views/controls/imageButton.h"

#include "app/views/kit/qvui.h"

std::shared_ptr<QVButton> imageButton(const std::string& image, std::function<void()> onTap) {
  return qv::ui::newButton({.normal = image,
                            .pressed = "",
                            .disabled = "",
                            .plist = false,
                            .scale9 = false,
                            .size = {},
                            .presseffect = true,
                            .cb =
                                [onTap = std::move(onTap)](auto*, auto, const std::any&) {
                                  if (onTap) onTap();
                                },
                            .userdata = {}});
}
