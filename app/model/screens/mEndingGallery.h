#pragma once

// What the endings galleries show, without nodes: the sorted endings, the
// pages of 4 rows of 3 cells, the rows of a page, the arrows and the texts of
// the condition card.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class JiejuConf;

namespace mEndingGallery {

inline constexpr int kRows = 4;
inline constexpr int kCols = 3;
inline constexpr int kCellsPerPage = kRows * kCols;

// Every ending row, smallest id first.
std::vector<std::shared_ptr<const JiejuConf>> sortedRows();

// Pages it takes to hold `endings` (at least one, so an empty gallery still
// shows its page).
int pageCount(std::size_t endings);

// The list positions (0-based) shown on page `page` (0-based), row by row:
// only rows that have cells.
std::vector<std::vector<std::size_t>> pageRows(std::size_t endings, int page);

// The arrows reach every page: previous above the first, next below the last.
struct Arrows {
  bool prevVisible;
  bool nextVisible;
};
Arrows arrows(int page, int pages);
int prevPage(int page);
int nextPage(int page, int pages);

// The condition card's middle lines: "<mode>模式结束时最高等级为", the name, "则解锁".
std::vector<std::string> conditionLines(const std::string& modeName, const std::string& charname);

}  // namespace mEndingGallery
