/*
 * Sorts the ending rows and does the page arithmetic over their positions. Pages and positions
 * both count from 0, and pageRows returns positions rather than rows, so the caller looks them up
 * in its own list.
 */
#include "app/model/screens/mEndingGallery.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfigManager.h"

namespace mEndingGallery {

std::vector<std::shared_ptr<const JiejuConf>> sortedRows() {
  std::vector<std::shared_ptr<const JiejuConf>> rows;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllJiejuConfs()) {
    if (row) rows.push_back(row);
  }
  // The comparison dereferences both rows, which is why null rows are dropped in the loop before.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
  return rows;
}

int pageCount(std::size_t endings) {
  // Rounds up: 13 endings give (13 + 11) / 12 = 2 pages, and 0 endings give 0, raised to 1.
  return std::max(1, static_cast<int>((endings + kCellsPerPage - 1) / kCellsPerPage));
}

std::vector<std::vector<std::size_t>> pageRows(std::size_t endings, int page) {
  std::vector<std::vector<std::size_t>> rows;
  // A negative page would turn into a huge position in the cast to size_t.
  if (page < 0) return rows;
  const std::size_t first = static_cast<std::size_t>(page) * kCellsPerPage;
  for (int r = 0; r < kRows; ++r) {
    std::vector<std::size_t> row;
    for (int c = 0; c < kCols; ++c) {
      const std::size_t at = first + static_cast<std::size_t>(r * kCols + c);
      if (at < endings) row.push_back(at);
    }
    // Positions run on without gaps, so after one empty row the later ones are empty too. With 17
    // endings, page 1 starts at 12 and gives the rows 12 to 14 and 15 to 16.
    if (row.empty()) break;
    rows.push_back(std::move(row));
  }
  return rows;
}

Arrows arrows(int page, int pages) { return Arrows{page > 0, page < pages - 1}; }
int prevPage(int page) { return std::max(0, page - 1); }
int nextPage(int page, int pages) { return std::min(std::max(0, pages - 1), page + 1); }

std::vector<std::string> conditionLines(const std::string& modeName, const std::string& charname) {
  return {fmt::format("{}模式结束时最高等级为", modeName), charname, "则解锁"};
}

}  // namespace mEndingGallery
