/*
 * Shows a pulsing gift button and turns a tap into a dialog on the running scene. The options
 * given at creation, or those read from the init options, are kept and passed on as JSON at the
 * tap. The application that makes the dialog is looked up through the parents at that moment, so
 * the box must sit inside a screen by then.
 */
#include "app/views/controls/uiBtnIlluRewardBox.h"

#include "app/AppBase.h"
#include "app/ViewBase.h"
#include "app/utilities/qvExtensions.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
constexpr const char* kDialog = "uiIllustratedCompletionReward";

// The application of the screen that holds the node.
AppBase* appOf(const engine::Node* node) {
  // The walk starts at the node itself and passes over views that have no application, so the
  // nearest one that has it wins.
  for (const engine::Node* n = node; n; n = n->getParent())
    if (auto* view = dynamic_cast<const ViewBase*>(n); view && view->getApp()) return view->getApp();
  return nullptr;
}
}  // namespace

// By name (to look at it alone) with the options {conf, cur, total}.
QV_REGISTER_VIEW(uiBtnIlluRewardBox)

std::shared_ptr<uiBtnIlluRewardBox> uiBtnIlluRewardBox::create(nlohmann::json conf, int cur, int total) {
  auto box = std::make_shared<uiBtnIlluRewardBox>();
  box->options_ = completionRewardOptions{std::move(conf), cur, total};
  box->init(std::nullopt);
  return box;
}

void uiBtnIlluRewardBox::afterCreate() {
  QVView::afterCreate();
  // Options given by name replace the stored ones; create passes none, so its own values stay.
  if (auto options = completionRewardOptions::read(initOptions_)) options_ = std::move(*options);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams p;
  p.normal = "liwuhezi";
  p.cb = [weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiBtnIlluRewardBox>(weak.lock())) self->onTap();
  };
  btn_ = qv::ui::newButton(p);
  btn_->setName("btn");
  setContentSize(btn_->getContentSize());
  qv::ui::addToCenter(btn_, this);
  wait_ = static_cast<float>(qv::math::realrandom(0.5, 1.0));
  // The pulse takes 0.8 s on top of the wait: with a wait of 0.7 s a cycle lasts 1.5 s. The random
  // wait keeps several boxes from beating together.
  btn_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::DelayTime::create(wait_), engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f),
       engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f)})));
}

void uiBtnIlluRewardBox::onTap() {
  const nlohmann::json options = options_.toJson();
  auto* scene = engine::Director::getInstance()->getRunningScene();
  AppBase* app = appOf(this);
  if (!views::isRegistered(kDialog) || !scene || !app) {
    qv::log::info("uiBtnIlluRewardBox - no screen or application to show the completion reward on", options);
    return;
  }
  qv::ui::addToCenter(app->createView(kDialog, options), scene);
}
