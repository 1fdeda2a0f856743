/*
 * Puts a counter label on the sprites of tiles that carry an obscount and turns some merges into
 * gold. Each hook first lets uiGame update the board, then works on the sprite found at the tile's
 * position. gold_ links merge and undo: payGold records what a merge paid, and onUnMerge takes
 * that amount out again and charges it back.
 */
#include "app/views/scenes/play/uiGame10.h"

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/libs/ga/ga.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/mUserStat.h"
#include "app/net/Request.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

void uiGame10::_removeTile(engine::Node* sprite) {
  // The counter comes off before uiGame handles the sprite; a null sprite is still passed on.
  if (sprite) sprite->removeChildByTag(kCounterTag);
  uiGame::_removeTile(sprite);
}

void uiGame10::onNewTile(const TilePtr& tile) {
  uiGame::onNewTile(tile);
  // The test is for presence, not value, so a counter of 0 gets a label too.
  if (tile && tile->obscount) _addLabel(tile);
}

void uiGame10::onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) {
  uiGame::onMerge(merged, target, moving);
  if (!merged || !merged->obscount) return;
  // A tile without a counter takes part as 0.
  const long long award =
      mCountedTileGold::award(*merged->obscount, target->obscount.value_or(0), moving->obscount.value_or(0));
  if (award > 0) payGold(merged, award);
  _addLabel(merged);
}

void uiGame10::onUnMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) {
  uiGame::onUnMerge(merged, target, moving);
  // The gold that merge paid goes back with it.
  if (const long long back = gold_.takeBack(merged); back > 0) Request::costItem(kvq::ITEMID_GOLD, back);
  if (moving && moving->obscount) _addLabel(moving);
  if (target && target->obscount) _addLabel(target);
}

// The gold is granted and recorded even without a grid; only the floater needs one.
void uiGame10::payGold(const TilePtr& merged, long long award) {
  const nlohmann::json items = nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", award}}});
  Request::accquireItems(items);
  gold_.paid(merged, award);
  ga::receiveRewards(items, "yelanyi");
  umeng::bonusCoin(static_cast<double>(award), umeng::BONUS_YELANYI);
  mUserStat::statGoldForGamemode(kvq::GAMEMODE_YELANYI, award);
  if (!grid_) return;
  qv::ui::LabelParams p;
  p.text = fmt::format("+{}元宝", award);
  p.font = kvq::FONT_YUES;
  p.size = 30;
  p.color = {0xb8, 0x86, 0x0b, 255};
  p.outlineColor = {255, 255, 255, 255};
  p.outlineWidth = 2;
  auto floater = qv::ui::newTTFLabel(p);
  floater->setName(kGoldFloaterName);
  floater->setPosition(grid_->pos({merged->x, merged->y}, {1, 1}));
  grid_->addChild(floater, 1000);
  // The floater owns its action, so a strong pointer in the callback would form a cycle and keep
  // it alive.
  std::weak_ptr<engine::Node> w = floater;
  floater->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::MoveBy::create(1.5f, {0, 50}), engine::FadeOut::create(1.5f)}),
       engine::CallFunc::create([w] {
         if (auto f = w.lock()) f->removeFromParent();
       })}));
}

void uiGame10::_addLabel(const TilePtr& tile) {
  auto* sprite = getTileAt(tile->position());
  if (!sprite || !tile->obscount) return;
  // The old label goes first, so repeated calls leave one counter on the sprite.
  sprite->removeChildByTag(kCounterTag);
  qv::ui::LabelParams p;
  p.text = std::to_string(*tile->obscount);
  p.font = kvq::FONT_YUES;
  p.size = 25;
  p.color = {0xed, 0x5d, 0x5d, 255};
  auto label = qv::ui::newTTFLabel(p);
  label->setTag(kCounterTag);
  const engine::Size s = sprite->getContentSize();
  label->setPosition({s.width * 0.48f, s.height * 0.12f});
  sprite->addChild(label);
}
