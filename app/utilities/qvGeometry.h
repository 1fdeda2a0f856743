#pragma once
// Size and point helpers over the engine's geometry types.

#include "engine/Types.h"

namespace qv::geometry {

// The smaller width and the smaller height.
inline engine::Size sizeMin(const engine::Size& s, const engine::Size& t) {
  return {t.width < s.width ? t.width : s.width, t.height < s.height ? t.height : s.height};
}
// (width * p.x, height * p.y).
inline engine::Size sizeMul(const engine::Size& s, const engine::Vec2& p) { return {s.width * p.x, s.height * p.y}; }

}  // namespace qv::geometry

namespace qv::utils {

inline bool ccpEqual(const engine::Vec2& a, const engine::Vec2& b) { return a.x == b.x && a.y == b.y; }
// (p.x * width, p.y * height).
inline engine::Size ccsMul(const engine::Vec2& p, const engine::Size& s) { return {p.x * s.width, p.y * s.height}; }
// The per-axis maximum.
inline engine::Size ccsMax(const engine::Size& a, const engine::Size& b) {
  return {a.width > b.width ? a.width : b.width, a.height > b.height ? a.height : b.height};
}

}  // namespace qv::utils
