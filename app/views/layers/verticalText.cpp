/*
 * Builds the text and frame pieces as engine nodes. column() is the base: row() makes one for each
 * line and framePanel() one for the title, while split() works on plain strings.
 */
#include "app/views/layers/verticalText.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "engine/LayerColor.h"

namespace verticalText {

engine::Node::Ptr column(const std::string& text, float size, unsigned rgb) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_YUES;
  p.size = size;
  p.color = qv::color::c4b(rgb);
  // A wrap width of 1 has no room for two characters side by side, so the text runs downwards.
  p.maxwidth = 1;
  auto label = qv::ui::newTTFLabel(p);
  label->setName("column");
  return label;
}

engine::Node::Ptr row(const std::vector<std::string>& lines, float size, unsigned rgb, float gap) {
  QVLayout::Items items;
  // Walked backwards because the layout places its first item leftmost: lines A, B, C are added as
  // C, B, A, which puts A on the right.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) items.push_back(column(*it, size, rgb));
  if (items.empty()) items.push_back(column("", size, rgb));
  return QVLayout::createWithItems(items, QVLayout::VerTop, gap);
}

engine::Node* framePanel(engine::Node* panel, const std::string& title, float titleSize) {
  const engine::Size ps = panel->getContentSize();
  auto frame = qv::ui::newScale9Sprite("levelui/tankuanggezi_bai", ps);
  frame->setName("frame");
  frame->setContentSize(ps);
  qv::ui::addToCenter(frame, panel);
  // A panel 300 high gets a rule of 276, from 12 to 288; below 24 the height stays at 0.
  auto rule = qv::ui::newLayerColor({2, std::max(0.f, ps.height - 24)}, qv::color::c4b(0xfffcde));
  rule->setName("rule");
  qv::ui::addTo(rule, panel, kvq::AP_BC, {ps.width * 0.8f, 12});
  auto lbl = column(title, titleSize, 0xefdc6b);
  lbl->setName("title");
  return qv::ui::addToRelAp(lbl, panel, kvq::AP_CC, engine::Vec2{0.95f, 0.5f});
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  for (char ch : text) {
    if (ch == separator) {
      out.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(ch);
    }
  }
  // The last piece has no separator after it, so "a,b," gives "a", "b" and "".
  out.push_back(piece);
  return out;
}

}  // namespace verticalText
