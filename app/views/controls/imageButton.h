#pragma once
// A button of one image (no pressed image, a slight zoom while pressed)
// whose tap runs an action; the second form hears the tapped button too.

#include <functional>
#include <memory>
#include <string>

#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"

std::shared_ptr<QVButton> imageButton(const std::string& image, std::function<void()> onTap);
std::shared_ptr<QVButton> imageButton(const std::string& image, qv::ui::ButtonCallback onTap);
