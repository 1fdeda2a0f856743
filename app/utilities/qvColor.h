#pragma once
// Colour helpers.

#include <cstdint>
#include <optional>

#include "engine/Types.h"

namespace qv::color {

struct Color4F {
  float r, g, b, a;
};

// A colour from a 0xRRGGBB number and an alpha (default opaque).
engine::Color4B c4b(std::uint32_t rgb, std::uint8_t alpha = 255);
engine::Color3B c3b(std::uint32_t rgb);
// Fractions 0..1 of each byte.
Color4F c4f(std::uint32_t rgb, std::uint8_t alpha = 255);
// A random colour from the process-wide random engine; without an alpha the
// alpha is drawn too (first).
engine::Color4B randc4b(std::optional<std::uint8_t> alpha = std::nullopt);
// A random opaque colour.
engine::Color3B randc3b();

}  // namespace qv::color
