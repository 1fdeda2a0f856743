/*
 * Loads a button from a layout and sets or clears a notice mark on it. The mode's item ids are
 * collected once at creation and each later check uses that list. The listeners are added when the
 * enter transition ends, so between creation and that moment only the first check decides the
 * mark.
 */
#include "app/views/controls/uiBtnIllustratedInScene.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/screens/mIllustratedInScene.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/ui/Widget.h"

// By name (to look at it alone) with the options {gamemode}.
QV_REGISTER_VIEW(uiBtnIllustratedInScene)

std::shared_ptr<uiBtnIllustratedInScene> uiBtnIllustratedInScene::create(int gamemode) {
  auto view = std::make_shared<uiBtnIllustratedInScene>();
  // The mode is set before init because the item ids are collected from it while the view is being
  // built.
  view->gamemode_ = gamemode;
  view->init(std::nullopt);
  return view;
}

void uiBtnIllustratedInScene::afterCreate() {
  QVView::afterCreate();
  // A missing key yields a null value, which is no integer, so the mode given earlier stays; 2.5
  // or "2" is refused in the same way. The object test comes first because value() throws on other
  // JSON types.
  if (initOptions_ && initOptions_->is_object() &&
      initOptions_->value("gamemode", nlohmann::json()).is_number_integer())
    gamemode_ = (*initOptions_)["gamemode"].get<int>();
  auto layout = qv::ui::newCSNode("lBtnIllustration.json");
  setContentSize(layout->getContentSize());
  layout->setAnchorPoint(kvq::AP_CC);
  qv::ui::addToCenter(layout, this);
  button_ = layout->getChildByTag(100);
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(button_)) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    qv::ui::bindbuttonhandler(widget, [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
      if (auto self = std::dynamic_pointer_cast<uiBtnIllustratedInScene>(weak.lock())) self->_onEnterIllustrated();
    });
  } else {
    qv::log::error("uiBtnIllustratedInScene - the layout has no button of tag 100");
  }
  itemids_ = mIllustratedInScene::itemids(gamemode_);
  _checkIfAnyUnclaimedRewards();
}

void uiBtnIllustratedInScene::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<uiBtnIllustratedInScene>(weak.lock()); };
  // Removed by the view when it exits.
  addListener(kvq::EVT_NEW_UNLOCKED_CHAR_ILLUSTRATED, [self](const qv::QvEvent&) {
    if (auto s = self()) s->_onNewCharUnlocked();
  });
  // Both events lead to a full check, which can remove the mark as well as show it.
  for (const char* name : {kvq::EVT_QUIT_SILLUSTRATED_UI, kvq::EVT_DOWNLOAD_SYNC_DONE}) {
    addListener(name, [self](const qv::QvEvent&) {
      if (auto s = self()) s->_checkIfAnyUnclaimedRewards();
    });
  }
}

void uiBtnIllustratedInScene::_onEnterIllustrated() {
  if (cb_) cb_();
}

void uiBtnIllustratedInScene::_checkIfAnyUnclaimedRewards() {
  if (mIllustratedInScene::anyUnclaimed(itemids_))
    _onNewCharUnlocked();
  else
    _allRewardsClaimed();
}

engine::Node* uiBtnIllustratedInScene::mark() const { return getChildByTag(kMarkTag); }

void uiBtnIllustratedInScene::_onNewCharUnlocked() {
  // Any earlier mark is removed first, so repeated calls leave a single one, with its beat started
  // anew.
  _allRewardsClaimed();
  auto tip = qv::ui::newSprite("tishi");
  tip->setTag(kMarkTag);
  tip->setName("tishi");
  qv::ui::addToRelAp(tip, this, kvq::AP_CC, kvq::AP_TR, {-10, -10});
  // Two beats of 1 s and a pause of 1 s make a cycle of 3 s.
  tip->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.f), engine::ScaleTo::create(0.5f, 1.2f),
       engine::ScaleTo::create(0.5f, 1.f), engine::DelayTime::create(1.f)})));
}

// Loops until no child with the tag is left, so it also serves when there is no mark.
void uiBtnIllustratedInScene::_allRewardsClaimed() {
  while (engine::Node* m = mark()) m->removeFromParent();
}
