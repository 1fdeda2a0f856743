/*
 * Cuts an image into a three by three grid around the cap and works out where each piece lands in
 * a target of another size. layout first has normalizeCap make the cap usable, then computes the
 * column and row edges of source and target and pairs them. Corners keep their size unless the
 * target is too small for them; the pieces between them take up the rest.
 */
#include "engine/ui/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace engine::nineslice {

Rect defaultCap(Size image) { return Rect(std::floor(image.width / 2), std::floor(image.height / 2), 1, 1); }

Rect normalizeCap(Rect cap, Size image) {
  if (image.width <= 0 || image.height <= 0) return Rect();
  // Clamps the edges, not the size: x = -5 with width 20 gives 0 to 15, not 0 to 20.
  float x0 = std::clamp(cap.origin.x, 0.f, image.width);
  float y0 = std::clamp(cap.origin.y, 0.f, image.height);
  float x1 = std::clamp(cap.origin.x + cap.size.width, 0.f, image.width);
  float y1 = std::clamp(cap.origin.y + cap.size.height, 0.f, image.height);
  if (x1 <= x0 || y1 <= y0) {
    Rect d = defaultCap(image);
    return Rect(std::min(d.origin.x, image.width - 1), std::min(d.origin.y, image.height - 1), 1, 1);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::array<Piece, 9> layout(Size image, Rect capIn, Size target) {
  Rect cap = normalizeCap(capIn, image);
  // Source columns and rows (top-left origin).
  float sx[4] = {0, cap.origin.x, cap.origin.x + cap.size.width, image.width};
  float sy[4] = {0, cap.origin.y, cap.origin.y + cap.size.height, image.height};
  float left = sx[1], right = image.width - sx[2];
  float top = sy[1], bottom = image.height - sy[2];
  // When the target is smaller than the corners, the corners shrink in proportion.
  float kx = left + right > target.width && left + right > 0 ? target.width / (left + right) : 1.f;
  float ky = top + bottom > target.height && top + bottom > 0 ? target.height / (top + bottom) : 1.f;
  // With source columns 10, 10 and 10 wide, a target of 100 gives the edges 0, 10, 90, 100. A
  // target of 10 gives kx = 0.5 and the edges 0, 5, 5, 10, so the centre vanishes.
  float dx[4] = {0, left * kx, target.width - right * kx, target.width};
  // Destination rows from the top of the node downwards, in bottom-left space.
  float dy[4] = {target.height, target.height - top * ky, bottom * ky, 0};
  std::array<Piece, 9> out{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      Piece& p = out[static_cast<std::size_t>(r * 3 + c)];
      p.src = Rect(sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]);
      // Rows run downwards, so the lower edge dy[r + 1] is the origin.
      p.dst = Rect(dx[c], dy[r + 1], std::max(0.f, dx[c + 1] - dx[c]), std::max(0.f, dy[r] - dy[r + 1]));
    }
  }
  return out;
}

}  // namespace engine::nineslice
