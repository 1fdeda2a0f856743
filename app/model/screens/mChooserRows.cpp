/*
 * Picks the level rows that carry a flag and puts them in display order, and does the index
 * arithmetic for the two chooser layouts. Nothing is stored between calls, and odd order values
 * only cause log warnings.
 */
#include "app/model/screens/mChooserRows.h"

#include <algorithm>
#include <optional>

#include "app/utilities/qvLog.h"

namespace mChooserRows {

namespace {

std::optional<double> orderOf(const GuankaiosConf& row) {
  const nlohmann::json* v = row.field("lgOrder");
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

}  // namespace

Rows listed(const ConfMap<GuankaiosConf>& all, std::string_view flag) {
  Rows rows;
  for (const auto& [id, row] : all)
    if (row && row->flag(flag)) rows.push_back(row);
  for (const auto& row : rows)
    if (!orderOf(*row)) qv::log::warn("mChooserRows - lgOrder is not a number, listed last", row->id());
  // The map is ordered by id, so a stable sort keeps ids in order on ties.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // A row without a number compares greater than every numbered row and equal to another such
    // row. This keeps the comparison a strict weak ordering, which stable_sort requires.
    const auto oa = orderOf(*a), ob = orderOf(*b);
    if (!oa || !ob) return oa.has_value() && !ob.has_value();
    return *oa < *ob;
  });
  // Equal orders are neighbours after the sort, so comparing each row with the one before it finds
  // every tie.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto prev = orderOf(*rows[i - 1]), cur = orderOf(*rows[i]);
    if (prev && cur && *prev == *cur)
      qv::log::warn("mChooserRows - equal lgOrder, ordered by id", rows[i - 1]->id(), rows[i]->id());
  }
  return rows;
}

long entryOfCell(long entries, long cell) {
  if (cell < 0 || cell >= entries) return -1;
  // With 5 entries, cell 0 gives entry 4 and cell 4 gives entry 0.
  return entries - 1 - cell;
}

// 5 cards give (5 + 1) / 2 = 3 rows; 0 cards give 0, raised to 1.
int gridRows(int cards) { return std::max(1, (cards + 1) / 2); }

}  // namespace mChooserRows
