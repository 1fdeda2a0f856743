/*
 * Arranges nodes along one axis and sizes the layout around them. The filling methods share one
 * course: check the input, turn the direction text into an axis and an alignment point, measure,
 * set the content size, then walk a running point and place each item on it. The size comes before
 * placing because the starting point is a fraction of it. An empty list throws even when the
 * direction is unknown, since that check runs first.
 */
#include "app/views/controls/QVLayout.h"

#include <algorithm>

#include "app/utilities/AssertionError.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) throw qv::AssertionError(what);
}

constexpr const char* kNoItems = "at least one item specified";

void requireItems(const QVLayout::Items& items) {
  require(!items.empty(), kNoItems);
  for (const auto& item : items) require(item != nullptr, "layout item is nil");
}

engine::Vec2 effectiveAnchor(const engine::Node& node) {
  return node.isIgnoreAnchorPointForPosition() ? engine::Vec2{0, 0} : node.getAnchorPoint();
}

// Adds the item and puts its point at the fractions a on p; cell, when given,
// replaces the item's own size along the line.
void place(engine::Node& layout, const engine::Node::Ptr& item, engine::Vec2 p, engine::Vec2 a, bool row,
           std::optional<float> cell = std::nullopt) {
  layout.addChild(item);
  const engine::Size s = item->getContentSize();
  const float w = row && cell ? *cell : s.width;
  const float h = !row && cell ? *cell : s.height;
  const engine::Vec2 anc = effectiveAnchor(*item);
  // Shifts from the wanted point to where the anchor must sit. A 40 x 20 item anchored at (0.5,
  // 0.5), aligned at (0, 1) with p = (0, 20), goes to (0 + 0.5 * 40, 20 - 0.5 * 20) = (20, 10), so
  // its top left corner is on p.
  item->setPosition(p.x + (anc.x - a.x) * w, p.y + (anc.y - a.y) * h);
}

float along(const engine::Node& node, bool row) {
  return row ? node.getContentSize().width : node.getContentSize().height;
}
float across(const engine::Node& node, bool row) {
  return row ? node.getContentSize().height : node.getContentSize().width;
}

engine::Size boxOf(bool row, float alongLen, float acrossLen) {
  return row ? engine::Size{alongLen, acrossLen} : engine::Size{acrossLen, alongLen};
}

// The items' lengths along the line, summed, and the widest of them across.
struct Extent {
  float sum = 0;
  float widest = 0;
};
Extent measure(const QVLayout::Items& items, bool row) {
  Extent e;
  for (const auto& item : items) {
    e.sum += along(*item, row);
    e.widest = std::max(e.widest, across(*item, row));
  }
  return e;
}

void advance(engine::Vec2& p, bool row, float by) {
  if (row)
    p.x += by;
  else
    p.y += by;
}

}  // namespace

QVLayout::Ptr QVLayout::create() { return std::make_shared<QVLayout>(); }

QVLayout::Ptr QVLayout::createWithItems(const Items& items, std::string_view direction, float gap) {
  return create()->setItems(items, direction, gap);
}

// Needs a layout already owned by a shared_ptr, as create() makes it; the chaining calls cannot
// work on one built on the stack.
QVLayout::Ptr QVLayout::self() { return std::static_pointer_cast<QVLayout>(shared_from_this()); }

std::optional<QVLayout::Line> QVLayout::lineOf(std::string_view d) {
  // Tested before "Hor", so a text containing both is a row.
  if (d.find("Ver") != std::string_view::npos) {
    if (d == VerBtm) return Line{true, {0, 0}};
    if (d == VerCen) return Line{true, {0, 0.5f}};
    return Line{true, {0, 1}};
  }
  if (d.find("Hor") != std::string_view::npos) {
    if (d == HorLft) return Line{false, {0, 0}};
    if (d == HorCen) return Line{false, {0.5f, 0}};
    return Line{false, {1, 0}};
  }
  return std::nullopt;
}

QVLayout::Ptr QVLayout::setItems(const Items& items, std::string_view direction, float gap) {
  requireItems(items);
  const auto line = lineOf(direction);
  // Returns before any child is added or the size is touched.
  if (!line) return self();
  const auto [sum, widest] = measure(items, line->row);
  // There is one gap fewer than items: widths 30 and 50 with gap 10 give 90, and the second item
  // starts at 40.
  const engine::Size size = boxOf(line->row, sum + static_cast<float>(items.size() - 1) * gap, widest);
  setContentSize(size);
  engine::Vec2 p{line->align.x * size.width, line->align.y * size.height};
  for (const auto& item : items) {
    place(*this, item, p, line->align, line->row);
    advance(p, line->row, along(*item, line->row) + gap);
  }
  return self();
}

QVLayout::Ptr QVLayout::setItemsBoxed(const Items& items, std::string_view direction, float gap,
                                      std::optional<engine::Size> minCell) {
  requireItems(items);
  const auto line = lineOf(direction);
  if (!line) return self();
  engine::Size cell{0, 0};
  for (const auto& item : items) {
    cell.width = std::max(cell.width, item->getContentSize().width);
    cell.height = std::max(cell.height, item->getContentSize().height);
  }
  // Only raises the cell, so an item larger than minCell still fits.
  if (minCell) {
    cell.width = std::max(cell.width, minCell->width);
    cell.height = std::max(cell.height, minCell->height);
  }
  const float n = static_cast<float>(items.size());
  const float cellAlong = line->row ? cell.width : cell.height;
  const float cellAcross = line->row ? cell.height : cell.width;
  const engine::Size size = boxOf(line->row, n * cellAlong + (n - 1) * gap, cellAcross);
  setContentSize(size);
  engine::Vec2 p{line->align.x * size.width, line->align.y * size.height};
  for (const auto& item : items) {
    // The cell length stands in for the item's own, so the anchor decides where the item sits in
    // the cell: in a row with 100 wide cells, a 40 wide item anchored at 0.5 covers 30 to 70, but
    // one anchored at 0 starts at 20 left of nothing, flush with the cell's 0.
    place(*this, item, p, line->align, line->row, cellAlong);
    advance(p, line->row, cellAlong + gap);
  }
  return self();
}

QVLayout::Ptr QVLayout::setItemsArea(const Items& items, std::string_view direction, std::optional<engine::Size> area,
                                     EndSpacing endSpacing) {
  requireItems(items);
  require(area.has_value(), "areasize should not be nil");
  const auto line = lineOf(direction);
  if (!line) return self();
  const auto [sum, widest] = measure(items, line->row);
  const float length = line->row ? area->width : area->height;
  const float n = static_cast<float>(items.size());
  float step = 0, lead = 0;
  // Three items of 60 over a length of 300 leave 120. With end spacing that makes four steps of 30
  // and starts at 30, 120 and 210; without, two steps of 60 and starts at 0, 120 and 240. The step
  // turns negative when the items are longer than the area.
  if (endSpacing.on) {
    step = (length - sum) / (n + 1);
    lead = step;
  } else if (items.size() > 1) {
    // Reached only with two or more items, which keeps n - 1 from being zero; a single item stays
    // at the start.
    step = (length - sum) / (n - 1);
  }
  const engine::Size size = boxOf(line->row, std::max(sum, length), widest);
  setContentSize(size);
  engine::Vec2 p{line->align.x * size.width, line->align.y * size.height};
  advance(p, line->row, lead);
  for (const auto& item : items) {
    place(*this, item, p, line->align, line->row);
    advance(p, line->row, along(*item, line->row) + step);
  }
  return self();
}

QVLayout::Ptr QVLayout::setItemdict(const std::vector<Entry>& entries, std::string_view direction) {
  require(!entries.empty(), kNoItems);
  const auto line = lineOf(direction);
  if (!line) return self();
  float sum = 0, widest = 0;
  for (const auto& entry : entries) {
    if (const auto* spacer = std::get_if<float>(&entry)) {
      // Spacers count in the size wherever they stand, so a leading or trailing one becomes a
      // margin. Node 40, spacer 15, node 20 gives a length of 75, the second node starting at 55.
      sum += *spacer;
    } else if (const auto& node = std::get<engine::Node::Ptr>(entry)) {
      // A null node is skipped here and in the placing loop, where the other filling methods
      // throw.
      sum += along(*node, line->row);
      widest = std::max(widest, across(*node, line->row));
    }
  }
  const engine::Size size = boxOf(line->row, sum, widest);
  setContentSize(size);
  engine::Vec2 p{line->align.x * size.width, line->align.y * size.height};
  for (const auto& entry : entries) {
    if (const auto* spacer = std::get_if<float>(&entry)) {
      advance(p, line->row, *spacer);
    } else if (const auto& node = std::get<engine::Node::Ptr>(entry)) {
      place(*this, node, p, line->align, line->row);
      advance(p, line->row, along(*node, line->row));
    }
  }
  return self();
}
