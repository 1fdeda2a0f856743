/*
 * Runs the swap's use mode and leaves the choices to a state object. _onUse installs
 * StateWait4One; each tap on a tile goes from _onConfirmToUse to state_->addTileAt, and the states
 * call back through the SwapContext methods here. maskEnabled_ gates both the taps and the cancel
 * control, and the states switch it off while a chosen pair waits for its delayed end. done
 * records a use before onCancel, while cancel goes straight to onCancel.
 */
#include "app/views/controls/uiDaojuJH.h"

#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/uifunc.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

uiDaojuJH::uiDaojuJH(DaojuDelegate* scene, std::optional<long long> fixedNum) : uiDaoju(kvq::ITEMID_JH, fixedNum) {
  // Creation fails without a scene, yet the null checks further down still matter, because
  // setDelegate can replace the pointer later.
  if (!scene) throw qv::AssertionError("uiDaojuJH needs its game scene");
  setDelegate(scene);
  usable_ = true;
}

void uiDaojuJH::afterCreate() {
  uiDaoju::afterCreate();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(daojuEvents::kSetTileScale, [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiDaojuJH>(weak.lock());
    if (self) self->setScale(e.json().is_number() ? e.json().get<float>() : 1.f);
  });
}

void uiDaojuJH::_onUse() {
  uiDaoju::_onUse();
  // The flag and the first state are set before the catcher exists, so its first tap finds both
  // ready.
  maskEnabled_ = true;
  changeToState(std::make_shared<StateWait4One>(*this));
  _showTopMask();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  _showCatcher([weak](engine::Vec2 p) {
    if (auto self = std::dynamic_pointer_cast<uiDaojuJH>(weak.lock())) self->_onConfirmToUse(p);
  });
  _showControls(uifunc::btn2it(
      [weak](auto*, auto, const std::any&) {
        auto self = std::dynamic_pointer_cast<uiDaojuJH>(weak.lock());
        if (self && self->maskEnabled_) self->onCancel();
      },
      {}, "levelui/wrong", "取消"));
  _wobbleTiles();
}

void uiDaojuJH::_onConfirmToUse(engine::Vec2 point) {
  DaojuDelegate* scene = getDelegate();
  if (!maskEnabled_ || !state_ || !scene) return;
  const CellPoint cell = scene->tilerc(point);
  if (!scene->getTileAt(cell)) return;
  // A refused tile runs onCancel and its events inside this call, so the button is held until the
  // state returns.
  auto keep = getPtr();
  auto state = state_;  // a state may replace itself
  state->addTileAt(cell.x, cell.y);
}

void uiDaojuJH::changeToState(std::shared_ptr<StateBase> state) {
  state_ = std::move(state);
  // onEnter may change the state again; the second reference keeps the running state alive when
  // state_ is overwritten.
  auto current = state_;
  current->onEnter();
}

void uiDaojuJH::scaleSpTile(const TilePtr& tile, float scale) {
  DaojuDelegate* scene = getDelegate();
  if (!tile || !scene) return;
  // The reset ends the wobble before the pulse starts. At a tile scale of 0.8 the sprite then
  // swings from 0.8 to 0.88 and back once a second.
  scene->resetTileAt(tile->x, tile->y);
  engine::Sprite* sprite = scene->getTileAt({tile->x, tile->y});
  if (!sprite) return;
  sprite->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleTo::create(0.5f, scale * 1.1f), engine::ScaleTo::create(0.5f, scale)})));
}

void uiDaojuJH::toast(const std::string& text) { TOAST(text); }

TilePtr uiDaojuJH::modelTileAt(int x, int y) {
  DaojuDelegate* scene = getDelegate();
  // Without a scene this gives the same nullptr as an empty cell, which StateBase::pick refuses.
  return scene ? scene->getmTileAt({x, y}) : nullptr;
}

void uiDaojuJH::switchTiles(const TilePtr& a, const TilePtr& b) {
  if (DaojuDelegate* scene = getDelegate()) scene->switchTiles(a, b);
}

void uiDaojuJH::done() {
  auto keep = getPtr();
  _onRealUse();
  onCancel();
}

void uiDaojuJH::onCancel() {
  // state_ keeps its last state after this, but with maskEnabled_ false no tap reaches it until
  // _onUse installs a new one.
  if (!inUse_) return;
  maskEnabled_ = false;
  uiDaoju::onCancel();
  _hideTopMask();
  _hideControls();
  _resetTiles();
}
