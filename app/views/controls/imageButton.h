#pragma once
// A button of one image (no pressed image, a slight zoom while pressed)
// whose tap runs an action.

#include <functional>
#include <memory>
#include <string>

#include "app/views/controls/QVButton.h"

std::shared_ptr<QVButton> imageButton(const std::string& image, std::function<void()> onTap);
