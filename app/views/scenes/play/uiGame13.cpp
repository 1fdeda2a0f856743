/*
 * Animates the next-tile preview and the obstacle's hits on top of what uiGame already does.
 * setGame subscribes to five further model events, and the handler sends each to a method that
 * ends by calling operationDone on the controller, at once or when its animation finishes. The
 * lotus is a sibling of the grid held by a weak pointer, so the methods that use it check that it
 * still exists. own_ and listened_ belong together: the handles are valid only for the model they
 * came from.
 */
#include "app/views/scenes/play/uiGame13.h"

#include <algorithm>

#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame.h"
#include "app/model/boards/mTileZhangai1.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/QvEvent.h"
#include "app/views/kit/qvActions.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginTileZhangai1.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleSystem.h"

// The model can outlive the view, so the listeners are taken off here if it still exists.
uiGame13::~uiGame13() {
  if (auto game = listened_.lock())
    for (const auto& [name, handle] : own_) game->removeEventListener(name, handle);
}

// Listeners move from the old model to the new one. The old handles must be removed before
// listened_ changes, as they mean nothing to another model. A null game leaves the view subscribed
// to nothing of its own.
void uiGame13::setGame(const std::shared_ptr<mGame>& game) {
  if (auto old = listened_.lock())
    for (const auto& [name, handle] : own_) old->removeEventListener(name, handle);
  own_.clear();
  listened_ = game;
  uiGame::setGame(game);
  if (!game) return;
  // The model stores the callbacks, so they hold the view weakly; a strong pointer would keep the
  // view alive as long as the model.
  std::weak_ptr<uiGame13> weak = std::static_pointer_cast<uiGame13>(shared_from_this());
  for (const char* name : {"nexttile", "onhit", "unonhit", "unonhitdead", "onhitdead"}) {
    std::string n = name;
    own_.emplace_back(n, game->addEventListener(n, [weak, n](const qv::QvEvent& e) {
      auto self = weak.lock();
      const TileEvent* p = TileEvent::of(e);
      if (!self || !p || !p->tile || !self->controller_) return;
      if (n == "nexttile")
        self->onNextTile(p->tile);
      else if (n == "onhit")
        self->onHit(p->tile);
      else if (n == "onhitdead")
        self->onHitDead(p->tile, p->direction);
      else {
        // Both undo events end here: the life count is read from the tile again and nothing is
        // animated, so the operation is done at once.
        self->showLives(p->tile);
        self->controller_->operationDone();
      }
    }));
  }
  // The lotus: 60 below the board's bottom-left corner, in the middle of the
  // room between the screen's left edge and the board (its right edge about
  // 10 left of the corner); the lotus and the preview on it keep inside that
  // room.
  if (grid_ && grid_->getParent() && !lotus_.lock()) {
    // Built once: a later setGame finds lotus_ alive and keeps it with its place and size.
    auto lotus = qv::ui::newSprite("lotus");
    lotus->setName("spLotus");
    lotus->setScale(0.6f);
    lotus->setAnchorPoint({0.5f, 0});
    engine::Node* parent = grid_->getParent();
    const engine::Vec2 corner = parent->convertToNodeSpace(grid_->convertToWorldSpace({0, 0}));
    const float left = parent->convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()).x;
    lotus->setPosition({(left + corner.x) / 2, corner.y - 60});
    // With the screen edge at 0 and the corner at 90, the room is 90 - 0 - 10 = 80. A lotus 200
    // wide at scale 0.6 shows 120, so its scale becomes 0.6 * 80 / 120 = 0.4. Centred at 45 it
    // then spans 5 to 85, which leaves the margin on both sides. With no room left, previewRoom_
    // is 0 and nothing is scaled.
    previewRoom_ = std::max(0.f, corner.x - left - 2 * kPreviewMargin);
    const float width = lotus->getContentSize().width * lotus->getScale();
    if (previewRoom_ > 0 && width > previewRoom_) lotus->setScale(lotus->getScale() * previewRoom_ / width);
    parent->addChild(lotus, grid_->getLocalZOrder());
    lotus_ = lotus;
  }
}

void uiGame13::hideNextTileUi() {
  if (auto l = lotus_.lock()) l->setVisible(false);
}

void uiGame13::showNextTileUi() {
  if (auto l = lotus_.lock()) l->setVisible(true);
}

void uiGame13::onNewTile(const TilePtr& tile) {
  uiGame::onNewTile(tile);
  // The life display is bound after uiGame::onNewTile, since the sprite is looked up on the board.
  if (tile && tile->isObstacle())
    if (auto* sprite = getTileAt(tile->position())) pluginTileZhangai1::bind(sprite);
}

void uiGame13::showLives(const TilePtr& tile) {
  // The cast gives null for a tile of another type, which then leaves the display alone.
  auto obstacle = std::dynamic_pointer_cast<mTileZhangai1>(tile);
  auto* sprite = getTileAt(tile->position());
  if (obstacle && sprite) pluginTileZhangai1::updateLifeUi(sprite, obstacle->life());
}

void uiGame13::onNextTile(const TilePtr& tile) {
  auto lotus = lotus_.lock();
  GameConf* conf = controller_->controllerGameconf();
  // With nothing to show, the operation is still reported, or the controller would be left waiting
  // for it.
  if (!lotus || !conf || !conf->tileimage) {
    controller_->operationDone();
    return;
  }
  lotus->removeChildByTag(kPreviewTag);
  auto preview = qv::ui::newSprite(conf->tileimage(*tile));
  preview->setTag(kPreviewTag);
  preview->setName("nextTilePreview");
  preview->setScale(1.1f * preview->getScale());
  // The preview is a child of the lotus, so both scales count. An image 200 wide at 1.1 on a lotus
  // at 0.4 shows 88; with a room of 80 its scale becomes 1.1 * 80 / 88 = 1, which shows exactly
  // 80.
  const float shown = preview->getContentSize().width * preview->getScale() * lotus->getScale();
  if (previewRoom_ > 0 && shown > previewRoom_) preview->setScale(preview->getScale() * previewRoom_ / shown);
  preview->setAnchorPoint({0.5f, 0});
  const engine::Size ls = lotus->getContentSize();
  preview->setPosition({ls.width / 2, ls.height * 0.6f});
  // Starts invisible so that FadeIn has something to do; the operation is done only after that
  // half second.
  preview->setOpacity(0);
  lotus->addChild(preview);
  std::weak_ptr<uiGame> weak = weak_from_this();
  preview->runAction(engine::Sequence::create({engine::FadeIn::create(0.5f), engine::CallFunc::create([weak] {
                                                 auto self = std::static_pointer_cast<uiGame13>(weak.lock());
                                                 if (self && self->controller_) self->controller_->operationDone();
                                               })}));
}

// The life count changes first, then a copy is shaken, so the real sprite keeps its position
// throughout. operationDone comes once on either path: at once without a sprite, otherwise after
// the shake.
void uiGame13::onHit(const TilePtr& tile) {
  showLives(tile);
  auto* sprite = getTileAt(tile->position());
  if (!sprite || !sprite->getParent()) {
    controller_->operationDone();
    return;
  }
  // A plain copy of the tile over the board, shaken, with a bubble.
  auto node = engine::Node::create();
  node->setName("hitEffect");
  node->setContentSize(sprite->getContentSize());
  // Anchor, position and scale are all taken over so that the copy covers the tile exactly.
  node->setAnchorPoint(sprite->getAnchorPoint());
  node->setPosition(sprite->getPosition());
  node->setScale(sprite->getScale());
  node->setGlobalZOrder(3);
  auto copy = engine::Sprite::create();
  copy->setSpriteFrame(sprite->getSpriteFrame());
  copy->setContentSize(sprite->getContentSize());
  // Anchored at its corner, the copy fills the node from the node's own origin.
  copy->setAnchorPoint({0, 0});
  node->addChild(copy);
  auto bubble = qv::ui::newSprite("qipao_shengqi");
  bubble->setName("bubble");
  bubble->setPosition({0, sprite->getContentSize().height});
  bubble->setScale(0);
  bubble->setGlobalZOrder(3);
  node->addChild(bubble);
  sprite->getParent()->addChild(node, sprite->getLocalZOrder() + 1);
  // The bubble grows and fades in 0.4 seconds altogether, then removes itself.
  bubble->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(0.2f, 1.f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
  const std::string sound = jxUtils::backgroundMusic("music/shake_anlingrong_4");  // name.EXT
  // The sound is optional: a file that is absent is skipped and the animation runs on.
  if (engine::FileUtils::getInstance()->isFileExist(sound)) AudioHelper::playEffect(sound);
  std::weak_ptr<uiGame> weak = weak_from_this();
  std::weak_ptr<engine::Node> wn = node;
  node->runAction(
      engine::Sequence::create({qv::actions::shakeAction({0.4f, 5.f, 5.f}), engine::CallFunc::create([weak, wn] {
                                  // The node is removed before the controller is told, so the next
                                  // operation starts without the copy on the board.
                                  if (auto n = wn.lock()) n->removeFromParent();
                                  auto self = std::static_pointer_cast<uiGame13>(weak.lock());
                                  if (self && self->controller_) self->controller_->operationDone();
                                })}));
}

void uiGame13::onHitDead(const TilePtr& tile, const std::string& direction) {
  auto* sprite = getTileAt(tile->position());
  if (sprite) {
    pluginTileZhangai1::updateLifeUi(sprite, 0);
    // With cascading on, the sprite's children, such as the life display, vanish with it. The
    // sprite itself stays on the board, only invisible.
    sprite->setCascadeOpacityEnabled(true);
    sprite->setOpacity(0);
    if (auto particle = qv::ui::newParticle("mrBlack"); particle && sprite->getParent()) {
      particle->setName("hitDeadParticle");
      particle->setPosition(sprite->getPosition());
      float angle = 0;
      // Angle 0 serves any direction other than "l", "u" and "d".
      if (direction == "l")
        angle = 180;
      else if (direction == "u")
        angle = 270;
      else if (direction == "d")
        angle = 90;
      particle->setRotation(angle);
      sprite->getParent()->addChild(particle, sprite->getLocalZOrder() + 1);
    }
  }
  // Reported without waiting for the particles, and also when there is no sprite.
  controller_->operationDone();
}
