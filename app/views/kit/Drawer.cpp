/*
 * Moves a stack of items out of one spot and back, driven by events from an arrow button.
 * ExpandBtn flips its arrow, locks itself and sends the expand or contract event; Drawer answers
 * with animate, whose last finished item sets state_ and sends the done event that unlocks the
 * arrow. Both subscribe when their enter transition has finished, so events sent earlier do not
 * reach them. The events carry no sender or target, so drawers and arrows on the bus at the same
 * time all react to each other.
 */
#include "app/views/kit/Drawer.h"

#include <algorithm>

#include "app/views/kit/qvui.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/ui/Widget.h"

namespace {
void setTouchable(engine::Node* node, bool on) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) w->setTouchEnabled(on);
}
}  // namespace

Drawer::Drawer(engine::Size cellsize, std::string direction) : direction_(std::move(direction)), cellsize_(cellsize) {}

std::shared_ptr<Drawer> Drawer::create(engine::Size cellsize, std::string direction) {
  return std::make_shared<Drawer>(cellsize, std::move(direction));
}

void Drawer::setItems(const std::vector<engine::Node::Ptr>& items) {
  items_ = items;
  for (const auto& item : items_) {
    const engine::Size s = item->getContentSize();
    // Both sides must be larger: with a cell of 80 x 80, an item of 100 x 60 leaves it as it is,
    // while 100 x 90 replaces it.
    if (s.width > cellsize_.width && s.height > cellsize_.height) cellsize_ = s;
  }
  setContentSize(cellsize_);
  for (const auto& item : items_) {
    // Lets the opacity reach the item's children, so that they fade along with it.
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(0);
    setTouchable(item.get(), false);
    qv::ui::addToCenter(item, this);
  }
}

void Drawer::onEnterTransitionDidFinish() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(kEvtExpand, [weak](const qv::QvEvent&) {
    if (auto d = std::static_pointer_cast<Drawer>(weak.lock())) d->expand();
  });
  addListener(kEvtContract, [weak](const qv::QvEvent&) {
    if (auto d = std::static_pointer_cast<Drawer>(weak.lock())) d->contract();
  });
}

void Drawer::expand() {
  // Directions other than "up" have no animation, so the call is dropped and no done event
  // follows.
  if (state_ == ST_EXPAND || direction_ != kDirectionUp) return;
  animate(true);
}

void Drawer::contract() {
  if (state_ == ST_CONTRACT || direction_ != kDirectionUp) return;
  animate(false);
}

void Drawer::animate(bool open) {
  // Counts the items still moving. It is shared by their callbacks, so the one that brings it to 0
  // runs finish.
  auto remaining = std::make_shared<int>(static_cast<int>(items_.size()));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto finish = [weak, open] {
    auto d = std::static_pointer_cast<Drawer>(weak.lock());
    if (!d) return;
    // The state changes only at the end of the movement; until then state() gives the old one, and
    // the arrow's lock holds back further taps.
    d->state_ = open ? ST_EXPAND : ST_CONTRACT;
    uifunc::dispatchEvent(kEvtActionDone);
  };
  // Without items no callback would ever run, and the arrow would stay locked waiting for the done
  // event.
  if (items_.empty()) {
    finish();
    return;
  }
  for (std::size_t k = 0; k < items_.size(); ++k) {
    const float i = static_cast<float>(k + 1);
    const float t = 0.05f * i;
    // With a cell height of 100, item 2 moves by 220 in 0.1 s. The moves are relative, so contract
    // returns an item to its start only after a complete expand.
    const engine::Vec2 by{0, cellsize_.height * i * 1.1f * (open ? 1.f : -1.f)};
    auto move = engine::MoveBy::create(t, by);
    engine::FiniteTimeActionPtr eased = open ? engine::FiniteTimeActionPtr(engine::EaseIn::create(move, 0.2f))
                                             : engine::FiniteTimeActionPtr(engine::EaseOut::create(move, 0.2f));
    engine::FiniteTimeActionPtr fade = open ? engine::FiniteTimeActionPtr(engine::FadeIn::create(t))
                                            : engine::FiniteTimeActionPtr(engine::FadeOut::create(t));
    // Switched as the movement starts: a closing item stops taking touches at once, not when it
    // has faded.
    setTouchable(items_[k].get(), open);
    items_[k]->runAction(
        engine::Sequence::create({engine::Spawn::create({eased, fade}), engine::CallFunc::create([remaining, finish] {
                                    if (--*remaining == 0) finish();
                                  })}));
  }
}

// --- the arrow -----------------------------------------------------------------
ExpandBtn::ExpandBtn() {
  btn_ = qv::ui::newButtonForSize({80, 80});
  // If no full path is found, the plain image name is used.
  btn_->loadTextureNormal(QVButler::getImgFullPath(kArrowUp).value_or(kArrowUp));
}

std::shared_ptr<ExpandBtn> ExpandBtn::create() {
  auto b = std::make_shared<ExpandBtn>();
  b->setContentSize(b->btn_->getContentSize());
  qv::ui::addToCenter(b->btn_, b.get());
  // The handler is bound here and not in the constructor, because a weak pointer needs the shared
  // owner to exist.
  std::weak_ptr<ExpandBtn> weak = b;
  qv::ui::bindbuttonhandler(b->btn_.get(), [weak](engine::ui::Widget*, auto, const std::any&) {
    if (auto self = weak.lock()) self->setExpanding(!self->isExpanding_);
  });
  return b;
}

void ExpandBtn::onEnterTransitionDidFinish() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(Drawer::kEvtActionDone, [weak](const qv::QvEvent&) {
    if (auto self = std::static_pointer_cast<ExpandBtn>(weak.lock())) self->allowTouching_ = true;
  });
}

void ExpandBtn::setExpanding(bool expanding) {
  if (!allowTouching_) return;
  // Locked before the event goes out, so a done event that arrives during dispatchEvent, as an
  // empty drawer may send, is not overwritten.
  allowTouching_ = false;
  isExpanding_ = expanding;
  const char* arrow = expanding ? kArrowDown : kArrowUp;
  btn_->loadTextureNormal(QVButler::getImgFullPath(arrow).value_or(arrow));
  uifunc::dispatchEvent(expanding ? Drawer::kEvtExpand : Drawer::kEvtContract);
}
