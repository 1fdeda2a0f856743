#pragma once

// The shape every stored saved game must have before it is written to a
// level row, taken from a download or read back: a record with the scores
// `bestscore` and `curscore` as numbers an integer holds, a `layout` list
// (or a record holding one), an optional numeric `beginTS`, and no nesting
// deeper than the JSON reader's limit. Anything else would be stored and then
// break every later load of that level.

#include <string>

#include <nlohmann/json.hpp>

namespace savedGameShape {

// True when `saved` has the shape; otherwise false and, when `why` is given,
// the reason.
bool check(const nlohmann::json& saved, std::string* why = nullptr);

// The looser test of a saved game read back from a level row: a record, no
// deeper than the limit, whose scores and beginTS, where present as numbers,
// an integer holds. A stored game without its layout or with a broken one
// still reaches the game model, which keeps its scores and starts a new
// board; one that fails here does not.
bool readable(const nlohmann::json& saved, std::string* why = nullptr);

// The score of a saved game of that shape, as a whole number (cut toward
// zero); 0 when absent.
long long score(const nlohmann::json& saved, const char* key);

}  // namespace savedGameShape
