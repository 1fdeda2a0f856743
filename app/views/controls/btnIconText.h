#pragma once
// A two-state button (uifunc::btn2) carrying an icon and a text (size 30,
// FONT_SYSONG) in a row, 10 apart: the buttons of the style chooser and its
// confirmation.

#include <memory>
#include <string>

#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"

std::shared_ptr<QVButton> btnIconText(qv::ui::ButtonCallback cb, const std::string& icon, const std::string& text);
