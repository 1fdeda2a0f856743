#include "app/views/layers/rankViewKit.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/qvui.h"

namespace rankViewKit {

std::shared_ptr<engine::Label> label(const std::string& text, float size, unsigned color, int outline,
                                     const char* font) {
  return qv::ui::newTTFLabel({.text = text,
                              .font = font ? font : kvq::FONT_LANTY,
                              .size = size,
                              .color = qv::color::c4b(color),
                              .outlineWidth = outline,
                              .outlineColor = qv::color::c4b(kCream)});
}

std::shared_ptr<engine::Label> column(const std::string& text, float size, unsigned color, int outline) {
  qv::ui::LabelParams p;
  p.text = text;
  p.font = kvq::FONT_LANTY;
  p.size = size;
  p.color = qv::color::c4b(color);
  p.outlineWidth = outline;
  p.outlineColor = qv::color::c4b(kCream);
  p.maxwidth = 1;
  p.align = engine::TextHAlignment::Center;
  return qv::ui::newTTFLabel(p);
}

engine::Node::Ptr textButton(const std::string& name, const std::string& text, float size, int outline,
                             std::function<void()> onTap) {
  auto caption = label(text, size, kBlack, outline);
  auto button =
      qv::ui::newButtonForSize(caption->getContentSize(), [onTap = std::move(onTap)](auto*, auto, const std::any&) {
        if (onTap) onTap();
      });
  button->setName(name);
  qv::ui::addToCenter(caption, button.get());
  return button;
}

engine::Node::Ptr backButton(std::function<void()> onTap) {
  qv::ui::ButtonParams p;
  p.normal = "fanhui";
  p.cb = [onTap = std::move(onTap)](auto*, auto, const std::any&) {
    if (onTap) onTap();
  };
  auto button = qv::ui::newButton(p);
  button->setName("btnBack");
  return button;
}

std::shared_ptr<engine::ui::TableView> verticalList(
    const std::string& name, engine::Size size, float cellHeight, std::function<long()> count,
    std::function<engine::ui::TableViewCellPtr(engine::ui::TableView*, long)> cellAt,
    std::function<void(long)> touched) {
  engine::ui::TableViewSource source;
  source.numberOfCells = [count = std::move(count)](engine::ui::TableView*) { return count(); };
  source.cellSize = [size, cellHeight](engine::ui::TableView*, long) { return engine::Size{size.width, cellHeight}; };
  source.cellAtIndex = std::move(cellAt);
  if (touched) {
    source.cellTouched = [touched = std::move(touched)](engine::ui::TableView*, engine::ui::TableViewCell* cell) {
      touched(cell->getIdx());
    };
  }
  auto table = engine::ui::TableView::create(std::move(source), size);
  table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  table->setVerticalFillOrder(engine::ui::TableView::FillOrder::TOP_DOWN);
  table->setName(name);
  return table;
}

void addBoardTitle(engine::Node* parent, const std::string& text, float size) {
  auto faint = label(text, size, kBrown, 0, kvq::FONT_YUES);
  faint->setOpacity(102);
  faint->setName("lblTitle");
  qv::ui::addToRelAp(faint, parent, kvq::AP_TC, kvq::AP_TC, {0, -20});
  auto sprite = qv::ui::newSprite("rank/paihangbang");
  sprite->setName("sprTitle");
  qv::ui::addToRelAp(sprite, parent, kvq::AP_TC, kvq::AP_TC, {0, -20});
}

}  // namespace rankViewKit
