/*
 * Unpacks 0xRRGGBB numbers by shifting and masking, and draws random colours byte by byte from the
 * shared engine.
 */
#include "app/utilities/qvColor.h"

#include "engine/Random.h"

namespace qv::color {

engine::Color4B c4b(std::uint32_t rgb, std::uint8_t alpha) {
  // 0xFF8000 gives 255, 128, 0; bits above the low 24 are masked away.
  return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
          static_cast<std::uint8_t>(rgb & 0xff), alpha};
}
engine::Color3B c3b(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
          static_cast<std::uint8_t>(rgb & 0xff)};
}
Color4F c4f(std::uint32_t rgb, std::uint8_t alpha) {
  const auto c = c4b(rgb, alpha);
  return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
engine::Color4B randc4b(std::optional<std::uint8_t> alpha) {
  auto r = [] { return static_cast<std::uint8_t>(engine::random::uniformInt(0, 255)); };
  // Each draw advances the shared engine, so the order here (alpha if missing, then red, green,
  // blue) decides which colour a given engine state yields.
  const std::uint8_t a = alpha ? *alpha : r();
  const std::uint8_t red = r(), green = r(), blue = r();
  return {red, green, blue, a};
}
engine::Color3B randc3b() {
  auto r = [] { return static_cast<std::uint8_t>(engine::random::uniformInt(0, 255)); };
  return {r(), r(), r()};
}

}  // namespace qv::color
