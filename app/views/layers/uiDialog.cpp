#include "app/views/layers/uiDialog.h"

#include "app/views/kit/qvui.h"

std::shared_ptr<uiDialog> uiDialog::create(engine::Size size) {
  auto panel = std::make_shared<uiDialog>();
  auto frame = qv::ui::newScale9Sprite("levelui/tankuanggezi", size);
  // The frame's size; when its art is missing (a labelled square) the
  // panel keeps the size asked for.
  const engine::Size fs = qv::ui::boundsize(size, frame->getContentSize());
  panel->setContentSize(fs);
  auto pattern = qv::ui::newSpriteFill("pattern_sajinxuanzhi", fs.width, fs.height);
  pattern->setName("pattern");
  frame->setName("frame");
  qv::ui::addToCenter(pattern, panel.get());
  qv::ui::addToCenter(frame, panel.get());
  return panel;
}
