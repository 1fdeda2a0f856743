/*
 * Turns the configured tower rows into a list of floors for display. The rows are collected,
 * sorted by the platform's order number, marked open or closed by a test, and padded with
 * unfinished floors. The version without arguments supplies the real table, platform and player to
 * the general one.
 */
#include "app/model/screens/mMoshenTower.h"

#include <algorithm>

#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/model/player/User.h"
#include "app/utilities/qvPlatform.h"

namespace mMoshenTower {

Order platformOrder() { return qv::platform::isAndroid() || qv::platform::isSim() ? Order::Android : Order::IOS; }

// Takes the rows by value, so the caller's list keeps its order. The stable sort leaves rows with
// equal order numbers in the sequence they came in.
std::vector<std::shared_ptr<const MoshenConf>> sortRows(std::vector<std::shared_ptr<const MoshenConf>> rows,
                                                        Order order) {
  std::stable_sort(rows.begin(), rows.end(), [order](const auto& a, const auto& b) {
    return order == Order::Android ? a->androidOrder() < b->androidOrder() : a->iOSOrder() < b->iOSOrder();
  });
  return rows;
}

// Three rows give three floors and two NotReady ones with a null row. More than five rows are all
// kept, as kFloorCount is a minimum. An empty isOpen marks each row Closed.
std::vector<Floor> floors(std::vector<std::shared_ptr<const MoshenConf>> rows, Order order,
                          const std::function<bool(const MoshenConf&)>& isOpen) {
  std::vector<Floor> out;
  for (auto& row : sortRows(std::move(rows), order))
    out.push_back({isOpen && isOpen(*row) ? Floor::Kind::Open : Floor::Kind::Closed, row});
  while (static_cast<int>(out.size()) < kFloorCount) out.push_back({Floor::Kind::NotReady, nullptr});
  return out;
}

bool isFloorOpen(const MoshenConf& row) {
  // With no current player each configured floor reads as closed.
  if (!CurUser) return false;
  return CurUser->isGodnessUnlocked(row.smGuankaItemId()) || CurUser->isGuankaUnlocked(row.guankaItemId());
}

std::vector<Floor> floors() {
  std::vector<std::shared_ptr<const MoshenConf>> rows;
  for (const auto& [id, row] : ConfigManager::getInstance().getAllMoshenConfs()) rows.push_back(row);
  return floors(std::move(rows), platformOrder(), isFloorOpen);
}

}  // namespace mMoshenTower
