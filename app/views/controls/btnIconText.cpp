/*
 * Composes a labelled icon and hands the finished row to the two-state button as its content.
 */
#include "app/views/controls/btnIconText.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/uifunc.h"

std::shared_ptr<QVButton> btnIconText(qv::ui::ButtonCallback cb, const std::string& icon, const std::string& text) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_SYSONG;
  p.size = 30;
  p.color = qv::color::c4b(0x68402A);
  auto label = qv::ui::newTTFLabel(p);
  // The name lets callers find the label inside the button.
  label->setName("lblText");
  auto row = QVLayout::createWithItems({qv::ui::newSprite(icon), label}, QVLayout::VerCen, 10);
  return uifunc::btn2(std::move(cb), {}, row);
}
