#pragma once
// The card of a character: the god card for a mode's god, the ordinary card
// for every other.

#include <memory>

class uiUnlockNormalIllustrated;

namespace uiUnlockCharIllustrated {

std::shared_ptr<uiUnlockNormalIllustrated> create(int mode, int index);

}  // namespace uiUnlockCharIllustrated
