/*
 * Builds the world that the collection tests run in and gives them helpers to tap and find nodes.
 * SetUp extends the base world with a table of illustrated rows, a player, the scene links and a
 * counter of closed dialogs; TearDown takes these away and leaves the base world for last. Taps go
 * through the director's event dispatcher, and lookups start from the running scene.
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
  // Odd rows carry a reward of five items and even rows carry zeros, so both cases are present:
  // row 3 has a reward, row 4 has none.
  for (int i = 1; i <= 11; ++i)
    rows.push_back({{"id", 102000000 + i},
                    {"order", i},
                    {"rewardItemId", i % 2 ? 101003001 : 0},
                    {"num", i % 2 ? 5 : 0},
                    {"name", "卡" + std::to_string(i)},
                    {"desc", "签" + std::to_string(i)},
                    {"longdesc", "一行$二行"}});
  // A second id range, whose rows leave out the reward and description fields.
  for (int i = 1; i <= 4; ++i)
    rows.push_back({{"id", 102014000 + i}, {"order", i}, {"name", "新" + std::to_string(i)}});
  setTable("client_config/illustrated.json", rows);
  registerPlayer();
  GameSceneLinks::resetAll();
  charIllustratedSceneLinks::install();
  qv::ui::installDialogCloseNotifier();
  // The listener captures this object, so TearDown must remove it before the object goes away.
  closeListener_ = uifunc::addListener("QVDialog_onClose", [this](const qv::QvEvent&) { ++closes_; });
}

void CollectionWorld::TearDown() {
  uifunc::removeListener(closeListener_);
  // An empty scene takes the place of the tested one, and a frame of zero length runs, before the
  // links and the base world are torn down.
  runScene(engine::Scene::create());
  tick(0.f);
  GameSceneLinks::resetAll();
  RequestWorld::TearDown();
}

void CollectionWorld::tap(const engine::Node* node) {
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(node, nullptr);
  const engine::Size s = node->getContentSize();
  const engine::Vec2 at = node->convertToWorldSpace({s.width / 2, s.height / 2});
  auto& d = director().getEventDispatcher();
  // Both events carry the same touch id, so they count as one touch.
  d.handleTouchBegan(7, at);
  d.handleTouchEnded(7, at);
  tick(0.f);
}

engine::Node* CollectionWorld::find(const std::string& name) const {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  return scene ? findIn(scene, name) : nullptr;
}

engine::Node* CollectionWorld::findIn(const engine::Node* root, const std::string& name) const {
  return root ? const_cast<engine::Node*>(root)->findDescendantByName(name) : nullptr;
}

std::string CollectionWorld::textOf(const engine::Node* root) const {
  // The cast gives null for a null node as well as for one that is not a label, and both read as
  // empty text.
  auto* label = dynamic_cast<const engine::Label*>(root);
  return label ? label->getString() : std::string();
}

bool CollectionWorld::owns(long long itemid) const { return CurUser && CurUser->getItemByItemId(itemid) != nullptr; }

}  // namespace collectiontest
