#pragma once
// Which modes a chooser of the main screen lists, and where each stands.
//
// listed() takes the rows of the level table whose flag field (hasLenggong,
// hasWeekyNormal, hasWeekySkill) equals 1, in the order of their lgOrder,
// smallest first. Rows with equal order values keep the order of their ids
// (a warning names them); a row whose lgOrder is not a number stands after
// every numbered row (a warning names it). Neither stops the listing.
//
// The cold-palace list numbers its cells from the bottom: with n entries,
// cell i shows entry n - 1 - i (counted from 0), so the top cell shows the
// smallest order. The weekly grid has two columns and as many rows as its
// cards need.

#include <memory>
#include <string_view>
#include <vector>

#include "app/configs/ConfigManager.h"

namespace mChooserRows {

using Rows = std::vector<std::shared_ptr<const GuankaiosConf>>;

Rows listed(const ConfMap<GuankaiosConf>& all, std::string_view flag);

// The entry a cell of the cold-palace list shows; -1 outside the list.
long entryOfCell(long entries, long cell);

// Rows of the two-column grid of n cards (at least one row).
int gridRows(int cards);

}  // namespace mChooserRows
