/*
 * Shortcuts for reading and setting node geometry, with thin passes to the toast and colour layer
 * helpers. Widths, heights, their halves, centring and hit tests go through SIZE and so share its
 * fallback for nodes without a size. The two slide functions work together through
 * SCROLL_EVENT_STATUS, a single global that does not tell one scroll view from another.
 */
#include "app/views/kit/gUtils.h"

#include "app/utilities/playerNotices.h"
#include "app/views/kit/uifunc.h"
#include "engine/LayerColor.h"
#include "engine/ui/Widget.h"

int SCROLL_EVENT_STATUS = 0;

std::optional<engine::Size> SIZE(const engine::Node* node) {
  if (!node) return std::nullopt;
  engine::Size s = node->getContentSize();
  // Both sides must be 0 for the fallback: a 0 x 30 node is reported as it is, and a plain 0 x 0
  // node as 10 x 10.
  if (s.width == 0.f && s.height == 0.f) {
    if (auto* widget = dynamic_cast<const engine::ui::Widget*>(node)) {
      engine::Size layout = widget->getLayoutSize();
      if (layout.width != 0.f || layout.height != 0.f) return layout;
    }
    return engine::Size(10.f, 10.f);
  }
  return s;
}

std::optional<float> W(const engine::Node* node) {
  auto s = SIZE(node);
  return s ? std::optional<float>(s->width) : std::nullopt;
}
std::optional<float> H(const engine::Node* node) {
  auto s = SIZE(node);
  return s ? std::optional<float>(s->height) : std::nullopt;
}
// Half of W with its fallback, so a plain node without a size gives 5.
std::optional<float> W2(const engine::Node* node) {
  auto w = W(node);
  return w ? std::optional<float>(*w / 2) : std::nullopt;
}
std::optional<float> H2(const engine::Node* node) {
  auto h = H(node);
  return h ? std::optional<float>(*h / 2) : std::nullopt;
}
std::optional<float> X(const engine::Node* node) {
  return node ? std::optional<float>(node->getPosition().x) : std::nullopt;
}
std::optional<float> Y(const engine::Node* node) {
  return node ? std::optional<float>(node->getPosition().y) : std::nullopt;
}
std::optional<std::pair<float, float>> XY(const engine::Node* node) {
  if (!node) return std::nullopt;
  return std::make_pair(node->getPosition().x, node->getPosition().y);
}
std::optional<float> AX(const engine::Node* node) {
  return node ? std::optional<float>(node->getAnchorPoint().x) : std::nullopt;
}
std::optional<float> AY(const engine::Node* node) {
  return node ? std::optional<float>(node->getAnchorPoint().y) : std::nullopt;
}
std::optional<engine::Vec2> AXY(const engine::Node* node) {
  return node ? std::optional<engine::Vec2>(node->getAnchorPoint()) : std::nullopt;
}

void S_SIZE(engine::Node* node, float width, float height) {
  if (node) node->setContentSize({width, height});
}
void S_W(engine::Node* node, float width) {
  // Keeps the raw content height, not the fallback of SIZE: width 50 on a 0 x 0 node gives 50 x 0.
  if (node) node->setContentSize({width, node->getContentSize().height});
}
void S_H(engine::Node* node, float height) {
  if (node) node->setContentSize({node->getContentSize().width, height});
}
void S_X(engine::Node* node, float x) {
  if (node) node->setPosition(x, node->getPosition().y);
}
void S_Y(engine::Node* node, float y) {
  if (node) node->setPosition(node->getPosition().x, y);
}
void S_XY(engine::Node* node, float x, float y) {
  if (node) node->setPosition(x, y);
}
void S_XY_C(engine::Node* node) {
  if (!node || !node->getParent()) return;
  // SIZE is empty only for a null node, and both nodes were checked above, so the dereferences
  // hold.
  auto parent = *SIZE(node->getParent());
  auto own = *SIZE(node);
  // In a 200 x 100 parent, a 50 x 20 node goes to (75, 40).
  node->setPosition(parent.width / 2 - own.width / 2, parent.height / 2 - own.height / 2);
}
void S_XY_C5(engine::Node* node) {
  if (!node || !node->getParent()) return;
  auto parent = *SIZE(node->getParent());
  // The node's own size plays no part: a 200 x 100 parent gives (100, 50), which centres a node
  // anchored at its middle.
  node->setPosition(parent.width / 2, parent.height / 2);
}
void S_AX(engine::Node* node, float x) {
  if (node) node->setAnchorPoint({x, node->getAnchorPoint().y});
}
void S_AY(engine::Node* node, float y) {
  if (node) node->setAnchorPoint({node->getAnchorPoint().x, y});
}
void S_AXY(engine::Node* node, float x, float y) {
  if (node) node->setAnchorPoint({x, y});
}

bool hitTest(const engine::Node* node, const engine::Vec2& worldPoint) {
  if (!node) return false;
  engine::Vec2 p = node->convertToNodeSpace(worldPoint);
  // Through the fallback, a node without a size can still be hit, in a 10 x 10 box.
  auto s = *SIZE(node);
  return engine::Rect(0.f, 0.f, s.width, s.height).containsPoint(p);
}

bool SCROLL_EVENT_SLIDE(std::string_view phase) {
  // A new touch leaves the status as it was; the mark appears with the first move and goes at the
  // end.
  if (phase == "began") return true;
  if (phase == "moved") {
    SCROLL_EVENT_STATUS = -1;
  } else if (phase == "ended") {
    SCROLL_EVENT_STATUS = 0;
  }
  return false;
}

bool NODE_EVENT_SCROLL_SLIDE(std::string_view phase) {
  if (phase != "ended") return true;
  // Reads the mark without clearing it, so this must run before the scroll view handles its own
  // "ended", which sets the status to 0 and would make a drag look like a tap.
  return SCROLL_EVENT_STATUS == -1;
}

// --- messages --------------------------------------------------------------------
void TOAST(const std::string& text, float seconds, std::optional<std::string> key) {
  playerNotices::toast(text, seconds, std::move(key));
}

scheduler::Handle TOASTD(const std::string& text, float seconds, float delay) {
  return playerNotices::toastDelayed(text, seconds, delay);
}

engine::Node::Ptr DLAYER(const engine::Node::Ptr& node, std::optional<engine::Color4B> color) {
  return uifunc::dlayer(node, color);
}
