#pragma once
// The framed panel several dialogs are built on: the nine-slice frame
// "levelui/tankuanggezi" at the requested size (never smaller than the frame
// image) over the dark gold-fleck pattern "pattern_sajinxuanzhi" tiled to the
// same size. A plain node of the frame's size, with no life-cycle hooks.

#include <memory>

#include "engine/Node.h"
#include "engine/Types.h"

class uiDialog : public engine::Node {
 public:
  static std::shared_ptr<uiDialog> create(engine::Size size);
};
