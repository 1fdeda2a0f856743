/*
 * Shows the help text of one key and closes back to where it was opened. The key travels in the
 * init options from create() to afterCreate, which stores it in gamemode_; the enter hook then
 * builds the backdrop and an empty holder, and _refreshUI fills that holder. The width of the
 * finished text row decides between a fixed row and a scroll view with an arrow.
 */
#include "app/views/layers/uiGameHelp.h"

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/model/rules/gameHelpTexts.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/verticalText.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"

QV_REGISTER_VIEW(uiGameHelp)

std::shared_ptr<uiGameHelp> uiGameHelp::create(const nlohmann::json& key) {
  return QVView::create<uiGameHelp>(nullptr, std::string(kName), nlohmann::json{{"gamemode", key}});
}

void uiGameHelp::afterCreate() {
  updateSize(engine::Director::getInstance()->getWinSize());
  // Options that are absent, no object or without "gamemode" leave a null key, which is passed to
  // gameHelpTexts::lines like any other.
  gamemode_ =
      initOptions_ && initOptions_->is_object() ? initOptions_->value("gamemode", nlohmann::json()) : nlohmann::json();
  addComponent(components::Event::kName);
}

void uiGameHelp::show() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    qv::log::error("uiGameHelp - no running scene");
    return;
  }
  qv::ui::addToCenter(getPtr(), scene);
}

void uiGameHelp::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto quit = qv::ui::newButtonForSize(getContentSize(), [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiGameHelp>(weak.lock())) self->onQuit();
  });
  quit->setName("btnQuit");
  qv::ui::addToCenter(quit, this);
  bg_ = qv::ui::addToCenter(qv::ui::newLayerColor(vs, engine::Color4B{0, 0, 0, 180}), this);
  bg_->setName("bg");
  auto holder = qv::ui::newLayer({vs.width - 100, vs.height - 100});
  holder->setName("btnHoldon");
  btnHoldon_ = qv::ui::addToCenter(holder, bg_);
  _refreshUI();
}

// Can run again on the same holder: it first empties it, then clears scroll_ and arrow_, which
// would otherwise point at removed nodes when the new text fits and neither is made. text_ is set
// on both paths.
void uiGameHelp::_refreshUI() {
  btnHoldon_->removeAllChildren();
  scroll_ = nullptr;
  arrow_ = nullptr;
  const engine::Size ps = btnHoldon_->getContentSize();
  verticalText::framePanel(btnHoldon_, kTitle, 75);

  const auto help = gameHelpTexts::lines(gamemode_);
  if (help.general) qv::log::warn("uiGameHelp - no lines for the key; the general text shows", gamemode_);
  auto row = verticalText::row(help.lines, 40, 0xfffcde, 50);
  row->setName("text");
  text_ = row.get();
  const engine::Size rs = row->getContentSize();
  if (gameHelpTexts::fits(rs.width, ps.width)) {
    qv::ui::addToRelAp(row, btnHoldon_, kvq::AP_TC, engine::Vec2{0.4f, 0.95f});
  } else {
    qv::ui::ScrollOptions so;
    so.dir = "hor";
    // For a panel 540 wide the view is 540 * 0.8 - 50 = 382 and, placed 20 from the left, ends at
    // 402, leaving the right side of the panel free.
    so.size = engine::Size{ps.width * 0.8f - 50, ps.height};
    so.ap = kvq::AP_TL;
    so.relap = kvq::AP_TL;
    auto view = qv::ui::wrapScrollView(row, so);
    view->setName("scroll");
    view->scrollToRight(0, false);
    scroll_ = view.get();
    qv::ui::addToRelAp(view, btnHoldon_, kvq::AP_TL, engine::Vec2{0.f, 0.95f}, {20, 0});
    auto arrow = qv::ui::newSprite("xiaojiantou");
    arrow->setName("xiaojiantou");
    arrow_ = qv::ui::addToRelAp(arrow, btnHoldon_, kvq::AP_CL, kvq::AP_CL, {30, 0});
    // One round takes 1.3 seconds: 10 to the left, fade out, back by 10 while invisible, fade in.
    // The two moves must cancel out, or the arrow would drift a little further with each repeat.
    arrow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(1.f, {-10, 0}), engine::FadeOut::create(0.1f),
                                  engine::MoveBy::create(0.1f, {10, 0}), engine::FadeIn::create(0.1f)})));
  }

  // The back button is a child of the holder too, so it is removed with the rest and has to be
  // made anew here.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams bp;
  bp.normal = "fanhui";
  bp.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiGameHelp>(weak.lock())) self->onQuit();
  };
  auto back = qv::ui::newButton(bp);
  back->setName("btnBack");
  qv::ui::addToRelAp(back, btnHoldon_, kvq::AP_BL, kvq::AP_BL, {30, 30});
}

void uiGameHelp::onQuit() {
  auto* parent = getParent();
  // A second tap after the removal finds no parent and does nothing, so the main scene is not
  // entered twice.
  if (!parent) return;
  // Entered by name as a screen of its own: back to the main scene.
  const bool alone = dynamic_cast<engine::Scene*>(parent) && parent->getChildrenCount() == 1;
  // The scene's child count has to be taken before the removal, while this view is still the one
  // child. The removal may drop the last other reference, and getApp() is called on this view
  // after it.
  auto keep = getPtr();
  removeFromParent();
  if (!alone || !getApp()) return;
  enterMainScene(getApp(), "uiGameHelp");
}
