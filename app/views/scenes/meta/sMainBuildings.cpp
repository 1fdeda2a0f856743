/*
 * Holds the two fixed tables that tie map node names to modes, handler names and scenes, and
 * answers lookups over them by linear search. The plan pairs each character row with a locked flag
 * for one player, and a tapped row becomes the options record for its game. No node is touched
 * here: callers find the named nodes and act on the answers.
 */
#include "app/views/scenes/meta/sMainBuildings.h"

#include "app/model/player/User.h"

namespace sMainBuildings {

// Built once and never changed, so the row pointers given out by byMode, byFrame and plan stay
// valid for the whole run. The mode also fixes the level's item id: mode 7 gives 101004007. Modes
// have gaps, so byMode(8) finds nothing.
const std::vector<sMainCharBuilding>& characters() {
  static const std::vector<sMainCharBuilding> table = {
      {"borderXinxiu", "btnXinxiu", 14, "onEnterXinxiu", "sGameNewbie"},
      {"borderDavuduzi", "btnDavuduzi", 0, "onEnterDavuduzi", "sGame"},
      {"borderAnlingrong", "btnAnlingrong", 1, "onEnterAnlingrong", "sGame"},
      {"borderHuafei", "btnHuafei", 2, "onEnterHuafei", "sGame2"},
      {"borderMeizhuang", "btnMeizhuang", 3, "onEnterMeizhuang", "sGame"},
      {"borderWenyuan", "btnWenyuan", 4, "onEnterWenyuan", "sGame"},
      {"borderCaoqinmo", "btnCaoqinmo", 5, "onEnterCaoqinmo", "sGame5"},
      {"borderChuner", "btnChuner", 6, "onEnterChuner", "sGame6"},
      {"borderHuanghou", "btnHuanghou", 7, "onEnterHuanghou", "sGameHuanghou"},
      {"borderYelanyi", "btnYelanyi", 10, "onEnterYelanyi", "sGame10"},
      {"borderYuyinger", "btnYuyinger", 11, "onEnterYuyinger", "sGameHedao10"},
      {"borderHuangzi", "btnHuangzi", 9, "onEnterHuangzi", "sGame9"},
  };
  return table;
}

const std::vector<sMainSpecialBuilding>& specials() {
  static const std::vector<sMainSpecialBuilding> table = {
      {"btnMyhome", "onEnterMyHome"},
      {"btnShenmota", "onEnterShenmota"},
      {"btnWeekyNormal", "onDisplayGameWkNormal"},
      {"btnWeekySkill", "onDisplayGameWkSkill"},
      {"btnLenggong", "onDisplayLenggong"},
      {"btnShenmo", "onEnterShenmo"},
      {"btnGongzhudian", "onEnterGongzhudian"},
  };
  return table;
}

const sMainCharBuilding* byMode(int mode) {
  for (const auto& b : characters())
    if (b.mode == mode) return &b;
  return nullptr;
}

const sMainCharBuilding* byFrame(std::string_view frame) {
  for (const auto& b : characters())
    if (frame == b.frame) return &b;
  return nullptr;
}

Plan plan(const User* player) {
  Plan p;
  for (const auto& b : characters()) {
    const bool newcomer = b.mode == 14;
    // The newcomer test comes first, which keeps that building open even with a null player.
    const bool open = newcomer || (player && player->isGuankaUnlocked(b.itemid()));
    p.buildings.push_back({&b, !open});
  }
  p.newcomerPulses = player && player->unlockedGuankaCount() == 1;
  return p;
}

// A table is needed because a key need not match its node's name: "moshen" leads to "btnShenmota".
std::optional<std::string> buttonForGuide(std::string_view key) {
  static const std::vector<std::pair<std::string_view, const char*>> table = {
      {"xinxiu", "btnXinxiu"},   {"davuduzi", "btnDavuduzi"}, {"huanghou", "btnHuanghou"},
      {"huangzi", "btnHuangzi"}, {"moshen", "btnShenmota"},   {"lenggong", "btnLenggong"}};
  for (const auto& [k, node] : table)
    if (k == key) return std::string(node);
  return std::nullopt;
}

// With a visible height of 1000 and a top area of 350, b = 200 gives 300, and b = 600 with h = 150
// ends at 750, past 650, giving -100. The low test wins when both would apply.
float guideScroll(float b, float h, float visibleHeight, float topArea) {
  if (b < visibleHeight / 2) return visibleHeight / 2 - b;
  if (b + h > visibleHeight - topArea) return -(b + h - (visibleHeight - topArea));
  return 0.f;
}

nlohmann::json gameOptions(const sMainCharBuilding& building, const nlohmann::json& conf, bool isInGuide) {
  return {{"scenename", building.scene}, {"conf", conf}, {"isInGuide", isInGuide}};
}

}  // namespace sMainBuildings
