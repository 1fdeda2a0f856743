#pragma once

// What the item shop shows, without nodes: the rows in building order, the
// version label and the visit's tally of pieces bought.

#include <map>
#include <memory>
#include <string>
#include <vector>

class DaojuiosConf;

namespace mShop {

// The item rows by id, largest first: the column is built from the bottom,
// so the smallest id stands at the top.
std::vector<std::shared_ptr<const DaojuiosConf>> buildOrder(std::vector<std::shared_ptr<const DaojuiosConf>> rows);
std::vector<std::shared_ptr<const DaojuiosConf>> buildOrder();

// "Build Version:" + version + the platform letter ("i" iOS, "s" the
// simulator, "a" Android, none elsewhere).
std::string versionText(const std::string& version, bool ios, bool simulator, bool android);

// Pieces bought per item id during one visit.
class Tally {
 public:
  void add(long long itemid) { ++counts_[itemid]; }
  void clear() { counts_.clear(); }
  const std::map<long long, long long>& counts() const { return counts_; }

 private:
  std::map<long long, long long> counts_;
};

}  // namespace mShop
