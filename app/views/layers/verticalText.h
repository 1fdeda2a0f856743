#pragma once
// The pieces of the full-screen reading dialogs (the game help, the god
// killer's help, the ending story): text written in vertical columns, read
// from right to left, on a framed dark panel.

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace verticalText {

// One column: a label one character wide (FONT_YUES) of the size and colour.
engine::Node::Ptr column(const std::string& text, float size, unsigned rgb);
// The lines as columns side by side, `gap` apart, tops aligned, the first
// line rightmost. An empty line leaves a gap of two spacings. Needs a line.
engine::Node::Ptr row(const std::vector<std::string>& lines, float size, unsigned rgb, float gap);
// Fills `panel`: the white-edged frame "levelui/tankuanggezi_bai", a
// vertical rule in #fffcde at 80 % of its width from 12 over its bottom to 12
// under its top, and `title` as a column (#efdc6b) centred at 95 % of its
// width and half its height. Gives the title.
engine::Node* framePanel(engine::Node* panel, const std::string& title, float titleSize);
// Splits at every separator; an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator);

}  // namespace verticalText
