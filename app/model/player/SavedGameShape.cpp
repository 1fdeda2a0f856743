/*
 * Tests saved games before they are stored or loaded and reads their scores without overflow.
 * check and readable share the record and depth tests and the integer test wholeEnough; they
 * differ in what may be missing. Both stop at the first failure and leave its reason in why.
 */
#include "app/model/player/SavedGameShape.h"

#include <cstdint>

#include "engine/CheckedCast.h"
#include "engine/JsonReader.h"

namespace savedGameShape {

namespace {

bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool wholeEnough(const nlohmann::json& v) {
  // The JSON library counts unsigned values as integers too, so these need the upper bound:
  // 9223372036854775807 passes, 9223372036854775808 does not.
  if (v.is_number_integer() || v.is_number_unsigned()) {
    return !v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
  }
  return v.is_number_float() && engine::checkedCast<std::int64_t>(v.get<double>()).has_value();
}

}  // namespace

bool check(const nlohmann::json& saved, std::string* why) {
  if (!saved.is_object()) return fail(why, "a saved game is not a record");
  if (engine::json::depthOf(saved) > engine::json::kMaxDepth) return fail(why, "a saved game nests too deep");
  for (const char* key : {"bestscore", "curscore"}) {
    auto it = saved.find(key);
    if (it == saved.end() || !wholeEnough(*it)) return fail(why, "a saved game without its scores");
  }
  // A null layout is a game whose board a replay dropped: the next load starts
  // a new game.
  auto layout = saved.find("layout");
  if (layout == saved.end() || !(layout->is_array() || layout->is_object() || layout->is_null())) {
    return fail(why, "a saved game without its layout");
  }
  if (auto ts = saved.find("beginTS"); ts != saved.end() && !wholeEnough(*ts)) {
    return fail(why, "a saved game with a bad beginTS");
  }
  return true;
}

bool readable(const nlohmann::json& saved, std::string* why) {
  if (!saved.is_object()) return fail(why, "a saved game is not a record");
  if (engine::json::depthOf(saved) > engine::json::kMaxDepth) return fail(why, "a saved game nests too deep");
  for (const char* key : {"bestscore", "curscore", "beginTS"}) {
    auto it = saved.find(key);
    // Missing keys and values that are not numbers pass here; score() later reads such a score as
    // 0.
    if (it != saved.end() && it->is_number() && !wholeEnough(*it))
      return fail(why, "a saved game with a number no integer holds");
  }
  return true;
}

// Does its own range tests, so it can be called on a record that was not checked: 12.9 gives 12,
// and an unsigned value above INT64_MAX gives 0.
long long score(const nlohmann::json& saved, const char* key) {
  auto it = saved.is_object() ? saved.find(key) : saved.end();
  if (it == saved.end() || !it->is_number()) return 0;
  if (it->is_number_float()) return engine::checkedCast<long long>(it->get<double>()).value_or(0);
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  return it->get<long long>();
}

}  // namespace savedGameShape
