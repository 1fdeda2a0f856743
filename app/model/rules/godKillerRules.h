#pragma once
// The god killer's rules, without nodes: which key makes a tile a god tile
// in a mode, and the gold a use pays.
//
// The god tiles are collected in reading order (rows from the top, in each
// row columns from the left). The i-th of them is paid the gold row's i-th
// field ("god%d") when it is drawn on the board; one that is not drawn adds
// nothing but keeps its place, so the tiles after it are paid by their
// places.

#include <memory>
#include <optional>
#include <vector>

class GodkillerConf;

namespace godKillerRules {

// 11 in modes 0-3, 6, 7, 10, 11; 10 in modes 4 and 5; none in any other.
std::optional<int> godKey(int gamemode);
// The gold row of the mode (101011000 + mode), or null.
std::shared_ptr<const GodkillerConf> goldRow(int gamemode);
// drawn[i]: whether the i-th god tile has its sprite. No row pays nothing.
long long total(const std::vector<bool>& drawn, const GodkillerConf* row);
// The gold the i-th (from 1) god tile of a use earns; 0 without a row.
long long amountFor(int i, const GodkillerConf* row);

}  // namespace godKillerRules
