/*
 * Lends out sprites and takes them back using two structures: owned_ maps each sprite made to its
 * strong reference and free flag, and free_ stacks raw pointers to the free ones. The two must
 * change together, since the counts and the check against a second recycle rest on them. Taking
 * back sorts nodes by exact type and works down through children before the parent is reset.
 */
#include "app/views/kit/SpritePool.h"

#include <typeinfo>
#include <vector>

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"

SpritePool::~SpritePool() = default;

bool SpritePool::isFree(const engine::Node* node) const {
  auto it = owned_.find(node);
  return it != owned_.end() && it->second.free;
}

std::shared_ptr<engine::Sprite> SpritePool::get_or_create() {
  if (finished_) {
    qv::log::warn("SpritePool - used after cleanup, the sprite is not pooled");
    return engine::Sprite::create();
  }
  if (!free_.empty()) {
    // The sprite freed last goes out first; the raw pointer is valid because owned_ still holds a
    // reference.
    engine::Sprite* sprite = free_.back();
    free_.pop_back();
    Entry& e = owned_.at(sprite);
    e.free = false;
    // Recycling leaves labels and other foreign children attached, so they are dropped here.
    sprite->removeAllChildren();
    return e.sprite;
  }
  auto sprite = engine::Sprite::create();
  owned_.emplace(sprite.get(), Entry{sprite, false});
  if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("SpritePool - no free sprite, made one; held:", owned_.size());
  return sprite;
}

std::shared_ptr<engine::Sprite> SpritePool::spriteWithFrame(const std::string& frameName) {
  auto sprite = get_or_create();
  if (auto frame = qv::ui::spriteFrameByName(frameName)) sprite->setSpriteFrame(frame);
  return sprite;
}

std::shared_ptr<engine::Sprite> SpritePool::pooledSprite(const std::string& frameName) {
  auto sprite = spriteWithFrame(frameName);
  // Looked up again because spriteWithFrame does not tell whether the frame was found, and a
  // reused sprite would still show its last image.
  if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
    sprite->setTexture(engine::TexturePtr());
    sprite->setContentSize({100, 100});
    auto square = qv::ui::newSprite(frameName);
    square->setName("__missing_image");
    qv::ui::addToCenter(square, sprite.get());
  }
  return sprite;
}

void SpritePool::resetProperties(engine::Sprite& sprite) {
  sprite.setScale(1.f);
  sprite.setOpacity(255);
  sprite.setVisible(true);
  sprite.setLocalZOrder(0);
  sprite.setGlobalZOrder(0.f);
  if (sprite.getParent()) sprite.removeFromParent(true);
}

void SpritePool::recycleChildren(engine::Node& parent) {
  // From the last child back, without copying the list: taking a child back
  // detaches only that child, so the earlier places stay as they were.
  for (std::size_t i = parent.getChildrenCount(); i-- > 0;) {
    const auto& children = parent.getChildren();
    // Detaching a child may have removed others as well, leaving this index past the end.
    if (i >= children.size()) continue;
    engine::Node::Ptr child = children[i];
    recycle(child.get());
  }
}

void SpritePool::takeBackSprite(engine::Sprite* sprite) {
  auto it = owned_.find(sprite);
  if (it == owned_.end()) {
    qv::log::warn("SpritePool:recycle() - sprite not from this pool, left alone");
    return;
  }
  if (it->second.free) {
    qv::log::warn("SpritePool:recycle() - sprite already free");
    return;
  }
  // The pool's own reference keeps the sprite alive while it leaves its parent.
  std::shared_ptr<engine::Sprite> keep = it->second.sprite;
  recycleChildren(*sprite);
  resetProperties(*sprite);
  it->second.free = true;
  // Listed only after the reset, so a sprite in free_ has already left its parent.
  free_.push_back(sprite);
}

void SpritePool::recycle(engine::Node* node) {
  if (!node) return;
  if (finished_) {
    qv::log::debug("SpritePool:recycle() - pool cleaned up, nothing taken back");
    return;
  }
  // The exact type is compared, so a class derived from Layer or Sprite is passed over with its
  // children.
  const std::type_info& kind = typeid(*node);
  if (kind == typeid(engine::Layer)) {
    recycleChildren(*node);
  } else if (kind == typeid(engine::Sprite)) {
    takeBackSprite(static_cast<engine::Sprite*>(node));
  }
}

void SpritePool::remove(engine::Node* node) {
  if (!node) throw qv::AssertionError("SpritePool:remove() - node is nil");
  // Recycling may detach the node, and this reference keeps it valid for the parent check below.
  engine::Node::Ptr keep = node->getPtr();
  recycle(node);
  if (node->getParent()) node->removeFromParent(true);
}

void SpritePool::cleanup() {
  // Set first, so a sprite handed back while the references are being released is turned away.
  finished_ = true;
  free_.clear();
  auto drop = std::move(owned_);
  owned_.clear();
  drop.clear();
}
