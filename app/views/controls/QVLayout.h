#pragma once
// QVLayout: a widget that lines its items up in a row or a column and sizes
// itself to what it holds. Every operation adds the items as children,
// positions them, sets the layout's content size and returns the layout, so
// creation and filling chain:
//
//   auto row = QVLayout::createWithItems({a, b}, QVLayout::VerCen, 10);
//
// Directions. A text that contains "Ver" is a row (first item at the left);
// otherwise one that contains "Hor" is a column (first item at the BOTTOM:
// callers that want their first item on top reverse their list); any other
// text places nothing and leaves the layout as it was.
//
//   constant  text                 arrangement  items share        point A
//   VerTop    "VerticalLeft"       row          top edges          (0, 1)
//   VerCen    "VerticalCenter"     row          middle lines       (0, 0.5)
//   VerBtm    "VerticalRight"      row          bottom edges       (0, 0)
//   HorLft    "HorizontalTop"      column       left edges         (0, 0)
//   HorCen    "HorizontalCenter"   column       middle lines       (0.5, 0)
//   HorRgt    "HorizontalBottom"   column       right edges        (1, 0)
//
// In a row only VerBtm and VerCen (compared whole) pick their alignment; any
// other row text ("Vertical") aligns along the top. In a column only HorLft
// and HorCen pick theirs; any other column text ("Horizontal") aligns along
// the right edge.
//
// Placement. With W x H the layout's content size, the running point p starts
// at (A.x W, A.y H); each item is positioned so that its own point at the
// fractions A lands on p (its anchor point does not change where it appears;
// a node that ignores its anchor for positioning counts as anchored at (0, 0)),
// then p moves along the line (x to the right, or y upwards) by the item's
// length plus the operation's step. Item sizes are content sizes.
//
// A layout is filled once, with items that have no parent. Programming errors
// throw qv::AssertionError: an empty item list ("at least one item
// specified"), a null item ("layout item is nil"), setItemsArea without an
// area ("areasize should not be nil").

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"
#include "engine/ui/Widget.h"

class QVLayout : public engine::ui::Widget {
 public:
  static constexpr const char* VerTop = "VerticalLeft";
  static constexpr const char* VerCen = "VerticalCenter";
  static constexpr const char* VerBtm = "VerticalRight";
  static constexpr const char* HorLft = "HorizontalTop";
  static constexpr const char* HorCen = "HorizontalCenter";
  static constexpr const char* HorRgt = "HorizontalBottom";

  using Ptr = std::shared_ptr<QVLayout>;
  using Items = std::vector<engine::Node::Ptr>;
  // An entry of setItemdict: a node, or a spacer length.
  using Entry = std::variant<engine::Node::Ptr, float>;

  // Whether setItemsArea leaves space before the first and after the last
  // item. On for every value but false or nothing: a number (0 included)
  // turns it on.
  struct EndSpacing {
    bool on;
    EndSpacing() : on(false) {}
    EndSpacing(std::nullopt_t) : on(false) {}
    EndSpacing(bool value) : on(value) {}
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    EndSpacing(T) : on(true) {}
  };

  static Ptr create();
  // A new layout filled by setItems.
  static Ptr createWithItems(const Items& items, std::string_view direction, float gap);

  // Row: W = sum of widths + (n - 1) gap, H = largest height; column: W =
  // largest width, H = sum of heights + (n - 1) gap. Neighbours are gap apart
  // (a negative gap overlaps them).
  Ptr setItems(const Items& items, std::string_view direction, float gap);
  // Equal cells: the cell is the largest width by the largest height, each
  // dimension at least minCell's when given. Row: W = n cell.w + (n - 1) gap,
  // H = cell.h, an item's x comes from its anchor within the cell width (an
  // item anchored in its middle is centred in its cell), its y as in setItems.
  // Column: the same with the axes exchanged.
  Ptr setItemsBoxed(const Items& items, std::string_view direction, float gap,
                    std::optional<engine::Size> minCell = std::nullopt);
  // Spreads the items over the area's length L along the line (its width for
  // rows, its height for columns); S is the items' summed length. With end
  // spacing the step is (L - S) / (n + 1) and the first item starts one step
  // in; without, the step is (L - S) / (n - 1) (0 for one item) and the items
  // touch both ends. Row: W = max(S, area width), H = largest height; column:
  // W = largest width, H = max(S, area height). S > L overlaps the items.
  Ptr setItemsArea(const Items& items, std::string_view direction, std::optional<engine::Size> area,
                   EndSpacing endSpacing = {});
  // Numbers are spacers: each moves p by that length; nodes follow each other
  // with no other gap. Row: W = sum of node widths + sum of numbers, H =
  // largest node height; column likewise.
  Ptr setItemdict(const std::vector<Entry>& entries, std::string_view direction);

 private:
  struct Line {
    bool row = true;
    engine::Vec2 align;
  };
  static std::optional<Line> lineOf(std::string_view direction);
  Ptr self();
};
