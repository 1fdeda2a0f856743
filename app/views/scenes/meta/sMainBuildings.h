#pragma once
// The buildings of the palace map: which node opens which mode and scene,
// and what a rebuild makes of each for the current player.
//
// A character building is a frame ("border" + name) holding a building
// button ("btn" + name); the newcomer's is never locked and pulses while it
// is the only open level; every other one is open exactly when the player's
// level record says unlocked (no record, or no player, reads as locked). A
// special building is one button with a fixed handler.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class User;

struct sMainCharBuilding {
  const char* frame;    // "borderDavuduzi"
  const char* button;   // "btnDavuduzi"
  int mode;             // 0
  const char* handler;  // "onEnterDavuduzi"
  const char* scene;    // "sGame"
  long long itemid() const { return 101004000LL + mode; }
};

struct sMainSpecialBuilding {
  const char* button;   // "btnMyhome"
  const char* handler;  // "onEnterMyHome"
};

namespace sMainBuildings {

// The twelve character buildings, in binding order (the newcomer first).
const std::vector<sMainCharBuilding>& characters();
// The seven special buildings, in binding order: home, tower, the two weekly
// contests (bound first), then cold palace, gods' platform, princess hall.
const std::vector<sMainSpecialBuilding>& specials();
const sMainCharBuilding* byMode(int mode);
const sMainCharBuilding* byFrame(std::string_view frame);

// What a rebuild does with one character building.
struct State {
  const sMainCharBuilding* building;
  bool locked;
};
struct Plan {
  std::vector<State> buildings;  // in characters() order
  bool newcomerPulses = false;
};
// The plan for a player (nullptr: no player yet, everything but the
// newcomer locked and no pulse).
Plan plan(const User* player);

// The building node that a guide key names ("xinxiu" -> "btnXinxiu"), or
// nothing for another key.
std::optional<std::string> buttonForGuide(std::string_view key);

// How far the map's content moves (positive: up) to bring a building into
// view for a guide: b is the screen y of its bottom centre, h its unscaled
// height, visibleHeight and topArea the screen's and the top area's heights.
float guideScroll(float b, float h, float visibleHeight, float topArea);

// The game options record a building tap hands to the pre-game dialog and
// then, unchanged, to the game scene: {scenename, conf, isInGuide}.
nlohmann::json gameOptions(const sMainCharBuilding& building, const nlohmann::json& conf, bool isInGuide);

}  // namespace sMainBuildings
