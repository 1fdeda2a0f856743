#pragma once
// The one-line sayings of the free-scroll map's decor figures, each under the
// figure's key (its node name in the map). A figure without a line says
// nothing when tapped.

#include <optional>
#include <string>
#include <string_view>

namespace Lines {

// The line of a figure, or none.
std::optional<std::string> of(std::string_view key);
// How many figures have a line.
std::size_t count();

}  // namespace Lines
