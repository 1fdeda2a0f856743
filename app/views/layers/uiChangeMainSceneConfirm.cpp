/*
 * Shows a question with a cancel and a confirm button and reports the answer through two optional
 * callbacks. create passes the text as a JSON option, afterCreate reads it, and the nodes are
 * built when the enter transition has finished. Until then content_ and bg_ are null, which
 * dismiss has to allow for. tapAreaLive_ and dismissing_ keep taps and repeated calls from
 * disturbing the animations.
 */
#include "app/views/layers/uiChangeMainSceneConfirm.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/btnIconText.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

std::shared_ptr<uiChangeMainSceneConfirm> uiChangeMainSceneConfirm::create(const std::string& text) {
  return QVView::create<uiChangeMainSceneConfirm>(nullptr, std::string(kName), nlohmann::json{{"text", text}});
}

void uiChangeMainSceneConfirm::afterCreate() {
  QVView::afterCreate();
  setName(kName);
  updateSize(engine::Director::getInstance()->getWinSize());
  // The object test comes first because value() throws on JSON of another type. A missing or
  // non-string "text" leaves text_ empty.
  if (initOptions_ && initOptions_->is_object() && initOptions_->value("text", nlohmann::json()).is_string())
    text_ = (*initOptions_)["text"].get<std::string>();
}

void uiChangeMainSceneConfirm::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // The hook can run again when the view re-enters the scene; the flag prevents a second set of
  // nodes.
  if (built_) return;
  built_ = true;
  buildBackdrop();
  buildContent();
  buildButtons();
  playOpening();
}

// The fading layer and the tap area over the whole view.
void uiChangeMainSceneConfirm::buildBackdrop() {
  auto self = selfLocker(this);
  const engine::Size ws = getContentSize();
  bg_ = qv::ui::addToCenter(qv::ui::newLayerColor(ws, engine::Color4B{0, 0, 0, 0}), this);
  bg_->setName("bg");
  auto tapArea = qv::ui::newButtonForSize(ws, [self](auto*, auto, const std::any&) {
    // The area exists from the start, but its taps are dropped until playOpening sets the flag.
    if (auto me = self(); me && me->tapAreaLive_) me->onCancel();
  });
  tapArea->setName("btnTapArea");
  qv::ui::addToCenter(tapArea, this);
}

// The panel and the question on it.
void uiChangeMainSceneConfirm::buildContent() {
  auto content = qv::ui::newLayer({550, 300});
  content->setName("content");
  content_ = qv::ui::addToCenter(content, this);
  qv::ui::addToCenter(uifunc::cliplayer9("levelui/tankuang", {548, 298}, "shallow"), content_);

  qv::ui::LabelParams tp;
  tp.text = text_;
  tp.font = kvq::FONT_LANTY;
  tp.size = 33;
  tp.color = qv::color::c4b(0x68402A);
  auto title = qv::ui::newTTFLabel(tp);
  title->setName("lblTitle");
  qv::ui::addToRelAp(title, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.8f});
}

void uiChangeMainSceneConfirm::buildButtons() {
  auto self = selfLocker(this);
  auto cancel = btnIconText(
      [self](auto*, auto, const std::any&) {
        if (auto me = self()) me->onCancel();
      },
      "levelui/wrong", "取消");
  cancel->setName("btnCancel");
  btnCancel_ = cancel.get();
  auto confirm = btnIconText(
      [self](auto*, auto, const std::any&) {
        // With no callback set, a tap on confirm does nothing.
        if (auto me = self(); me && me->cbOnConfirm_) me->cbOnConfirm_();
      },
      "levelui/right", "确定");
  confirm->setName("btnConfirm");
  btnConfirm_ = confirm.get();
  auto row = QVLayout::createWithItems({cancel, confirm}, QVLayout::VerCen, 40);
  qv::ui::addToRelAp(row, content_, kvq::AP_CC, engine::Vec2{0.5f, 0.35f});
}

// Opening; the tap area answers once it is over.
void uiChangeMainSceneConfirm::playOpening() {
  auto self = selfLocker(this);
  content_->setScale(0);
  content_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(kGrowTime, 1.1f), engine::ScaleTo::create(kSettleTime, 1.f),
                                engine::CallFunc::create([self] {
                                  if (auto me = self()) me->tapAreaLive_ = true;
                                })}));
  bg_->runAction(engine::FadeTo::create(kGrowTime, 102));
}

void uiChangeMainSceneConfirm::onCancel() {
  // A dismiss callback replaces the default closing: the box stays until that callback, or someone
  // else, calls dismiss().
  if (cbOnDismiss_) {
    cbOnDismiss_();
    return;
  }
  dismiss();
}

void uiChangeMainSceneConfirm::dismiss() {
  if (dismissing_) return;
  dismissing_ = true;
  tapAreaLive_ = false;
  // Dismissed before the nodes were built: there is nothing to animate, so the view goes at once.
  if (!content_) {
    removeFromParent();
    return;
  }
  // A running opening would fight the shrinking over the scale, and its last step would make the
  // tap area live again.
  content_->stopAllActions();
  bg_->stopAllActions();
  bg_->runAction(engine::FadeTo::create(kShrinkTime, 0));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  content_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(kShrinkTime, 0.f), engine::CallFunc::create([weak] {
                                  if (auto me = weak.lock()) me->removeFromParent();
                                })}));
}
