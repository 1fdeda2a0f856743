/*
 * Builds the card data and scene links that the collection tests run on, and looks up nodes and
 * their texts. Set-up writes the card table before it registers the player, then resets the play
 * links and installs the collection's own. A listener adds each dialog close to one counter, and
 * tear-down removes it before leaving the scene, since it points back to the fixture.
 */
#include "CollectionWorld.h"

#include "app/model/player/User.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/charIllustratedSceneLinks.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace collectiontest {

using nlohmann::json;

void CollectionWorld::SetUp() {
  RequestWorld::SetUp();
  json rows = json::array();
  // Odd cards pay: card 5 gets 5 of item 101003001, while card 4 gets item 0 and count 0, which
  // means no reward.
  for (int i = 1; i <= 11; ++i)
    rows.push_back({{"id", 102000000 + i},
                    {"order", i},
                    {"rewardItemId", i % 2 ? 101003001 : 0},
                    {"num", i % 2 ? 5 : 0},
                    {"name", "卡" + std::to_string(i)},
                    {"desc", "签" + std::to_string(i)},
                    {"longdesc", "一行$二行"}});
  for (int i = 1; i <= 4; ++i)
    rows.push_back({{"id", 102014000 + i}, {"order", i}, {"name", "新" + std::to_string(i)}});
  setTable("client_config/illustrated.json", rows);
  registerPlayer();
  GameSceneLinks::resetAll();
  charIllustratedSceneLinks::install();
  qv::ui::installDialogCloseNotifier();
  closeListener_ = uifunc::addListener("QVDialog_onClose", [this](const qv::QvEvent&) { ++closes_; });
}

void CollectionWorld::TearDown() {
  uifunc::removeListener(closeListener_);
  leaveScene();
  GameSceneLinks::resetAll();
  RequestWorld::TearDown();
}

engine::Node* CollectionWorld::findIn(const engine::Node* root, const std::string& name) const {
  // A null root gives null, and textOf() turns that into an empty string, so lookups can be
  // chained without checks.
  return root ? const_cast<engine::Node*>(root)->findDescendantByName(name) : nullptr;
}

std::string CollectionWorld::textOf(const engine::Node* root) const {
  auto* label = dynamic_cast<const engine::Label*>(root);
  return label ? label->getString() : std::string();
}

bool CollectionWorld::owns(long long itemid) const { return CurUser && CurUser->getItemByItemId(itemid) != nullptr; }

}  // namespace collectiontest
