#pragma once
// The palace guide's texts, without nodes: the lines of every help key and
// the choice between a row that fits and a scrolling one.
//
// A help key is a mode number (or its text) or one of "lg", "lgrank",
// "wkrankNormal", "wkrankSkill", "rank", "godness", "xiaogongju",
// "rankWkNormal", "rankWkSkill". Keys 0 and 14 share a list, as do 12 and 13.
// A key without lines (modes 5 and 6, an unknown key, no key) gets the short
// general text kGeneral and is told so by `general`.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameHelpTexts {

struct Text {
  std::vector<std::string> lines;
  bool general = false;  // the key had no lines of its own
};

extern const std::vector<std::string> kGeneral;

// The key as the table names it: a whole number as its decimal text, a text
// as it is; anything else gives "".
std::string keyOf(const nlohmann::json& key);
Text lines(const nlohmann::json& key);
// Whether a row of columns that wide stands in the panel without scrolling
// (narrower than 80 % of the panel's width).
bool fits(float rowWidth, float panelWidth);

}  // namespace gameHelpTexts
