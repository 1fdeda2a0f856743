#pragma once
// The floors of the demon tower, ground floor first: the tower's rows in
// the platform's order (androidOrder on Android and in the simulator,
// iOSOrder elsewhere), each open or closed, then floors under construction
// up to five.

#include <functional>
#include <memory>
#include <vector>

class MoshenConf;

namespace mMoshenTower {

inline constexpr int kFloorCount = 5;

enum class Order { Android, IOS };
// The order of the running platform.
Order platformOrder();

struct Floor {
  enum class Kind { Open, Closed, NotReady };
  Kind kind = Kind::NotReady;
  std::shared_ptr<const MoshenConf> row;  // null under construction
};

std::vector<std::shared_ptr<const MoshenConf>> sortRows(std::vector<std::shared_ptr<const MoshenConf>> rows,
                                                        Order order);
// isOpen(row): the god of its smGuankaItemId level or its own level is
// unlocked.
std::vector<Floor> floors(std::vector<std::shared_ptr<const MoshenConf>> rows, Order order,
                          const std::function<bool(const MoshenConf&)>& isOpen);
// The same over the tower table and the current player.
std::vector<Floor> floors();
bool isFloorOpen(const MoshenConf& row);

}  // namespace mMoshenTower
