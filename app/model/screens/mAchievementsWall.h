#pragma once

// What the achievements wall shows, without nodes: the icons in table order
// and the lines of a tapped achievement's description block.

#include <memory>
#include <string>
#include <vector>

class ChengjiuConf;

namespace mAchievementsWall {

struct Icon {
  std::shared_ptr<const ChengjiuConf> row;
  std::string image;  // "chengjiu/<icon>"
  bool achieved;
};

// Rows sorted by id; rows with an empty icon have no cell. `achieved` reads
// the settings store (a missing key is not achieved).
std::vector<Icon> icons(std::vector<std::shared_ptr<const ChengjiuConf>> rows);
std::vector<Icon> icons();

bool isAchieved(const ChengjiuConf& row);
// The counter under the row's progress key, 0 when missing or "nil".
long long progressOf(const ChengjiuConf& row);

// The description block: name, desc, and for an achievement not yet achieved
// the progress line ("" when it has no counter).
struct Block {
  std::vector<std::string> lines;
  bool achieved;
};
Block describe(const ChengjiuConf& row, bool achieved, long long progress);

}  // namespace mAchievementsWall
