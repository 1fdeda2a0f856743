#pragma once

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine::ui {

// The relative layout data a generated layout records for each node: its
// size as the layout tool saw it, percent place and size, margins to the
// parent's edges and the edges it keeps to. A loaded tree is never laid out
// again, so the data rides along with the node for whoever reads it.
struct LayoutComponent {
  enum class Edge { None = 0, LeftOrBottom = 1, RightOrTop = 2, Center = 3 };

  Size size;
  Vec2 percentPosition;
  Size percentSize;
  float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
  Edge horizontalEdge = Edge::None, verticalEdge = Edge::None;
  bool percentPositionXEnabled = false;
  bool percentPositionYEnabled = false;
  bool percentWidthEnabled = false;
  bool percentHeightEnabled = false;

  // The node's component, made on first call; it lives as long as the node.
  static LayoutComponent& bindLayoutComponent(Node& node);
  // The node's component, or nullptr when none was bound.
  static LayoutComponent* getLayoutComponent(const Node& node);
};

}  // namespace engine::ui
