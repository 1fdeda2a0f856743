#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The markup of the game's texts: runs of <div fontcolor=#rrggbb fontsize=N>...</div>.
// Attribute names are case-blind; text outside any div takes the label's own
// font, size and colour (a run without attributes).
namespace engine::richtext {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Run {
  std::string text;
  std::optional<Rgb> color;
  std::optional<float> size;
  bool operator==(const Run&) const = default;
};

struct Parsed {
  std::vector<Run> runs;
  std::vector<std::string> errors;  // what was not understood (already logged)
};

// Never fails: what it cannot read is logged and shown as plain text (an
// unknown tag) or ignored (an unknown attribute or a bad value); a missing
// "</div>" closes at the end of the text. Broken UTF-8 is shown as U+FFFD.
Parsed parse(std::string_view markup);

// "#rrggbb" (or "rrggbb") to a colour; no value when malformed.
std::optional<Rgb> parseColor(std::string_view text);

}  // namespace engine::richtext
