#pragma once
// The weekly-skill carried items: a map from power-up item id to the count
// the player took into the weekly-skill game (the level record keeps it, the
// scene holds its own copy).

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace daojusWk {

using Map = std::map<long long, long long>;

// The carried count of an item, 0 when the map has none.
long long countOf(const Map& carried, long long itemid);

// After a use of the item: its count one lower, never below 0. An id the map
// lacks stays out of it (0 either way).
Map afterUse(Map carried, long long itemid);

// The map of a new game: the chosen item at 1, or empty.
Map forChoice(std::optional<long long> chosenItemid);

// The "setDaojuNum" {num, itemid} events of a confirmed replay, in order:
// undo, swap and delete at 0, then the chosen item at 1.
std::vector<std::pair<long long, long long>> replayCounts(std::optional<long long> chosenItemid);

}  // namespace daojusWk
