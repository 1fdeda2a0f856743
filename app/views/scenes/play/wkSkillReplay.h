#pragma once
// The replay of a weekly-skill tap scene: the weekly skill item chooser for
// the level, centred on the scene above the board; on its confirmation the
// three item buttons are set to 0 and the chosen one to 1 ("setDaojuNum"),
// `restart` gets the new carried map and the chooser goes. Dismissing it
// leaves the game and its counts as they were. One chooser at a time.

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/model/rules/daojusWk.h"

namespace engine {
class Node;
}
class uiBeforePlayWkSkill;

namespace wkSkillReplay {

std::weak_ptr<uiBeforePlayWkSkill> open(engine::Node& scene, long long levelItemId,
                                        std::function<void(daojusWk::Map carried)> restart);

// The carried map as the level record stores it.
nlohmann::json toJson(const daojusWk::Map& carried);

}  // namespace wkSkillReplay
