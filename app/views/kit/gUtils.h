#pragma once
// The short global names the screens use for node measurements and
// placements, and the toast (the timer shortcuts are in scheduler.h). The
// measuring and setting shortcuts answer nothing and change nothing when
// given no node (the centring ones excepted, which need a node with a parent).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/utilities/playerNotices.h"
#include "app/utilities/qvUtils.h"
#include "app/utilities/scheduler.h"
#include "engine/Node.h"
#include "engine/Types.h"

// --- messages -------------------------------------------------------------------
// A toast (Toast::makeText, through playerNotices): text for `seconds` after
// it has risen; a keyed toast is dropped while a toast of that key is up.
void TOAST(const std::string& text, float seconds = 1.f, std::optional<std::string> key = std::nullopt);
// The same toast, without key, after `delay` seconds; gives the handle.
scheduler::Handle TOASTD(const std::string& text, float seconds, float delay);
// uifunc::dlayer: the node, taken from its parent, centred on a colour layer
// of its size (random colour when none is given); the layer has no parent.
engine::Node::Ptr DLAYER(const engine::Node::Ptr& node, std::optional<engine::Color4B> color = std::nullopt);

// --- measurements ------------------------------------------------------------
// The content size; when it is 0 x 0, a widget's layout size, else 10 x 10.
std::optional<engine::Size> SIZE(const engine::Node* node);
std::optional<float> W(const engine::Node* node);
std::optional<float> H(const engine::Node* node);
std::optional<float> W2(const engine::Node* node);
std::optional<float> H2(const engine::Node* node);
std::optional<float> X(const engine::Node* node);
std::optional<float> Y(const engine::Node* node);
std::optional<std::pair<float, float>> XY(const engine::Node* node);
std::optional<float> AX(const engine::Node* node);
std::optional<float> AY(const engine::Node* node);
std::optional<engine::Vec2> AXY(const engine::Node* node);

// --- setters ----------------------------------------------------------------
void S_SIZE(engine::Node* node, float width, float height);
void S_W(engine::Node* node, float width);
void S_H(engine::Node* node, float height);
void S_X(engine::Node* node, float x);
void S_Y(engine::Node* node, float y);
void S_XY(engine::Node* node, float x, float y);
// Half the parent's size minus half the node's: centres a node anchored at
// its bottom-left corner.
void S_XY_C(engine::Node* node);
// Half the parent's size.
void S_XY_C5(engine::Node* node);
void S_AX(engine::Node* node, float x);
void S_AY(engine::Node* node, float y);
void S_AXY(engine::Node* node, float x, float y);

// True when the world point, in the node's space, lies inside (0, 0)-(W, H).
bool hitTest(const engine::Node* node, const engine::Vec2& worldPoint);

// --- records ---------------------------------------------------------------------
// Copies every key of the source into the target; gives the target.
template <class Map>
Map& EXTEND(Map& target, const Map* source) {
  if (source)
    for (const auto& [k, v] : *source) target.insert_or_assign(k, v);
  return target;
}
// a when the condition is exactly true, else b.
template <class C, class T>
T CALC_3(const C& condition, T a, T b) {
  return qv::utils::isExactlyTrue(condition) ? std::move(a) : std::move(b);
}

// --- callbacks -------------------------------------------------------------------
// A callable that gives the node as T while it lives, else null: what the
// callbacks a screen hands out hold in place of the screen itself.
template <class T>
auto selfLocker(T* node) {
  std::weak_ptr<engine::Node> weak = node->weak_from_this();
  return [weak] { return std::dynamic_pointer_cast<T>(weak.lock()); };
}

// --- tap or drag inside a scroll view -----------------------------------------------
// 0 at start; -1 while a drag of the scroll view is under way.
extern int SCROLL_EVENT_STATUS;
// The scroll view's touch phases: "began" claims, "moved" marks a drag,
// "ended" clears the mark.
bool SCROLL_EVENT_SLIDE(std::string_view phase);
// True (swallow) for every phase but "ended", and for "ended" during a drag.
bool NODE_EVENT_SCROLL_SLIDE(std::string_view phase);
