#pragma once
// Colour helpers.

#include <cstdint>

#include "engine/Types.h"

namespace qv::color {

// A colour from a 0xRRGGBB number and an alpha (default opaque).
engine::Color4B c4b(std::uint32_t rgb, std::uint8_t alpha = 255);
engine::Color3B c3b(std::uint32_t rgb);
// A random colour with a random alpha, from the process-wide random engine.
engine::Color4B randc4b();
// A random opaque colour.
engine::Color3B randc3b();

}  // namespace qv::color
