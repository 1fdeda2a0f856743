#pragma once
// What the cold-palace and weekly choosers share: a screen-sized panel over
// the main screen, its touch-swallowing light backdrop, the title under the
// banner, the back button in the bottom-left corner of the visible area,
// and the road back from a chooser entered alone by name.

#include <functional>
#include <string>

#include "engine/Node.h"

class QVView;

namespace chooserFrame {

// The light gold-fleck backdrop of the panel's size, centred and made
// touchable so no touch reaches what lies behind; named "bg".
engine::Node* addBackdrop(engine::Node* panel);
// The banner "rank/paihangbang" at the top centre and the title under its
// eaves (rankViewKit::addTitleUnderBanner); named "sprTitle" and "lblTitle".
void addTitle(engine::Node* panel, const std::string& title);
// The back button "fanhui" 30 points in from the visible area's bottom-left
// corner; named "btnBack".
engine::Node* addBackButton(engine::Node* panel, std::function<void()> onTap);
// Removes the panel. A panel entered alone by name (the only child of its
// scene) then enters the main scene, so the screen always has a way back.
void leave(QVView& panel);

}  // namespace chooserFrame
