/*
 * Wraps the general UI kit in makers with the boards' fonts, colours and names preset. The makers
 * of labels, buttons and lists return unattached nodes that the caller places and owns, while the
 * two title functions attach their nodes to the parent themselves. Text buttons and titles are
 * both built on label, and addBoardTitle only works out a position for addTitleUnderBanner.
 */
#include "app/views/layers/rankViewKit.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/qvui.h"

namespace rankViewKit {

// A null font falls back to FONT_LANTY. The outline colour is passed even when the width is 0.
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
  // A wrap width of 1 is narrower than a character, which forces a break after each one.
  p.maxwidth = 1;
  p.align = engine::TextHAlignment::Center;
  return qv::ui::newTTFLabel(p);
}

// The tap area is the caption's size at creation, so a caption changed later does not resize it.
// An empty onTap is allowed and makes a tap do nothing.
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
  // The callback is moved into the button, so it lives as long as the button keeps it; whatever it
  // captures must stay valid that long.
  p.cb = [onTap = std::move(onTap)](auto*, auto, const std::any&) {
    if (onTap) onTap();
  };
  auto button = qv::ui::newButton(p);
  button->setName("btnBack");
  return button;
}

// Adapts plain callbacks to the table's source. The count is asked anew on each query, so it can
// follow data that changes, and cellAt has to cope with the indices that count allows.
std::shared_ptr<engine::ui::TableView> verticalList(
    const std::string& name, engine::Size size, float cellHeight, std::function<long()> count,
    std::function<engine::ui::TableViewCellPtr(engine::ui::TableView*, long)> cellAt,
    std::function<void(long)> touched) {
  engine::ui::TableViewSource source;
  source.numberOfCells = [count = std::move(count)](engine::ui::TableView*) { return count(); };
  // Each cell takes the table's full width: a 600 by 800 table with cellHeight 100 has cells of
  // 600 by 100.
  source.cellSize = [size, cellHeight](engine::ui::TableView*, long) { return engine::Size{size.width, cellHeight}; };
  source.cellAtIndex = std::move(cellAt);
  // Without a touched callback the source's handler stays unset, rather than wrapping an empty
  // function that would throw when called.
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

void addTitleUnderBanner(engine::Node* parent, engine::Vec2 top, const std::string& text, float size,
                         const char* bannerName, const char* font) {
  // The title is kept under 72 points: at the roof's own 100 it would stand
  // past the screen's top and under the roof.
  constexpr float kLargest = 72.f;
  constexpr float kUnderEaves = 6.f;
  auto banner = qv::ui::newSprite("rank/paihangbang");
  banner->setName(bannerName);
  qv::ui::addTo(banner, parent, kvq::AP_TC, top);
  // A size of 100 is cut to 72, while 40 stays 40.
  auto title = label(text, std::min(size, kLargest), kBrown, 3, font);  // the cream outline reads on night grounds too
  title->setName("lblTitle");
  // Leaves 20 points free on each side of the roof. With a banner 440 wide the room is 400, so a
  // title 500 wide is scaled to 0.8; a narrower one is never enlarged. The check for wide above 0
  // keeps the division from zero.
  const float room = banner->getContentSize().width - 40.f;
  const float wide = title->getContentSize().width;
  if (wide > room && wide > 0) title->setScale(room / wide);
  qv::ui::addToRelNode(title, parent, kvq::AP_TC, banner.get(), kvq::AP_BC, {0, kUnderEaves});
}

void addBoardTitle(engine::Node* parent, const std::string& text, float size) {
  const engine::Size s = parent->getContentSize();
  // For a parent of 640 by 960 the roof's top centre lands at (320, 940).
  addTitleUnderBanner(parent, {s.width / 2, s.height - 20.f}, text, size);
}

}  // namespace rankViewKit
