#include "app/utilities/qvColor.h"

#include "engine/Random.h"

namespace qv::color {

engine::Color4B c4b(std::uint32_t rgb, std::uint8_t alpha) {
  return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
          static_cast<std::uint8_t>(rgb & 0xff), alpha};
}
engine::Color3B c3b(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>((rgb >> 16) & 0xff), static_cast<std::uint8_t>((rgb >> 8) & 0xff),
          static_cast<std::uint8_t>(rgb & 0xff)};
}
engine::Color4B randc4b() {
  auto r = [] { return static_cast<std::uint8_t>(engine::random::uniformInt(0, 255)); };
  return {r(), r(), r(), r()};
}
engine::Color3B randc3b() {
  auto r = [] { return static_cast<std::uint8_t>(engine::random::uniformInt(0, 255)); };
  return {r(), r(), r()};
}

}  // namespace qv::color
