/*
 * Ties an obstacle counter to the life of a swipe game. Game start, confirmed replay and each
 * valid step update the counter and then run one shared check, which does nothing, adds an
 * obstacle through the model or shows the tip. The death of an obstacle reaches the counter by a
 * global event, listened to only between the end of the enter transition and the exit. Item use
 * also hides and shows the animator's preview.
 */
#include "app/views/scenes/play/sGame13.h"

#include "app/AppBase.h"

#include "app/configs/kvq.h"
#include "app/model/boards/mGame13.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvColor.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/pluginTileZhangai1.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/uiGame13.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"

QV_REGISTER_VIEW(sGame13)

void sGame13::createMGame() { game = mGame13::create(guanka_, rows, cols, getGameType()); }

// The preview calls below depend on this animator type; with another one their casts give null and
// they do nothing.
void sGame13::createUiGame() { createUiGameOf<uiGame13>(); }

// The obstacle's lives label goes before its sprite is pooled again.
void sGame13::removeTile(engine::Node* sprite) {
  if (sprite) {
    auto tile = tileOfSprite(sprite);
    if (tile && tile->isObstacle()) pluginTileZhangai1::unbind(sprite);
  }
  sGame12::removeTile(sprite);
}

void sGame13::onDaojuClicked() {
  sGame12::onDaojuClicked();
  if (auto* animator = dynamic_cast<uiGame13*>(uiGame_.get())) animator->hideNextTileUi();
}

void sGame13::onDaojuCancelled() {
  sGame12::onDaojuCancelled();
  if (auto* animator = dynamic_cast<uiGame13*>(uiGame_.get())) animator->showNextTileUi();
}

void sGame13::onEnterTransitionDidFinish() {
  sGame12::onEnterTransitionDidFinish();
  // The event bus is global, so the listener holds the scene weakly and does not keep it alive.
  std::weak_ptr<sGame13> weak = std::static_pointer_cast<sGame13>(shared_from_this());
  deadHandle_ = uifunc::addListener(kDeadEvent, [weak](const qv::QvEvent&) {
    if (auto self = weak.lock()) self->counter_.onObstacleDead();
  });
}

void sGame13::onExit() {
  uifunc::removeListener(deadHandle_);
  // Clearing the handle keeps a removed listener's number from being used again.
  deadHandle_ = 0;
  sGame12::onExit();
}

void sGame13::_begin() {
  counter_.onNewGame();
  _checkZhangai1();
}

void sGame13::_onReplay(const std::string& reason) {
  // The base replay runs first, so the obstacle check below looks at the board as the replay has
  // left it.
  sGame12::_onReplay(reason);
  counter_.onNewGame();
  _checkZhangai1();
}

void sGame13::onValidOperation() {
  sGame12::onValidOperation();
  // The step is counted before the check, so the check and the tip already include the swipe just
  // made.
  counter_.onValidStep();
  _checkZhangai1();
}

bool sGame13::obstacleOnBoard() const {
  bool found = false;
  // Without a model or grid the answer is false; empty cells come as null tiles and are passed
  // over.
  if (game && game->grid)
    game->grid->traverse([&found](int, int, const TilePtr& t) {
      if (t && t->key() == mGame13::kObstacleKey) found = true;
    });
  return found;
}

void sGame13::_checkZhangai1() {
  switch (counter_.check(obstacleOnBoard())) {
    case Zhangai1Counter::Check::Nothing: return;
    case Zhangai1Counter::Check::AddObstacle:
      if (auto m = std::dynamic_pointer_cast<mGame13>(game)) m->tryAddTileZhangai1();
      return;
    case Zhangai1Counter::Check::ShowTip: _showTip(); return;
  }
}

void sGame13::_showTip() {
  // A tip lives for one second, so a quick second swipe can find the old one still there. It goes
  // first, which keeps a single tip under kTipTag.
  if (auto* old = getChildByTag(kTipTag)) {
    old->stopAllActions();
    old->removeFromParent();
  }
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  qv::ui::LabelParams p;
  p.text = Zhangai1Counter::tipText(counter_.sleep_time);
  p.font = kvq::FONT_YUES;
  p.size = 25;
  p.color = qv::color::c4b(0xaf3634);
  p.maxwidth = visible.width * 0.9f;
  p.align = engine::TextHAlignment::Center;
  auto tip = qv::ui::newTTFLabel(p);
  tip->setName("zhangaiTip");
  tip->setAnchorPoint(kvq::AP_BC);
  const engine::Size size = getContentSize();
  tip->setPosition({size.width / 2, size.height * 0.13f});
  addChild(tip, 0, kTipTag);
  // Stands for 0.5 s, fades for 0.5 s, then takes itself off the scene.
  tip->runAction(engine::Sequence::create(
      {engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
}
