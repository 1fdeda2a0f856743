/*
 * Shows the unlock card of a black tile and animates it in and out. Creation does everything in
 * one pass: it looks up the row, lays a transparent dimmer and a full-screen button, fills the
 * card, adds two leaves at scale 0 and starts the opening. The later steps use the raw node
 * pointers that the earlier ones store, so their order matters. The button on the card leads to
 * dismiss(), which hands the nodes to the closing shared by the unlock cards.
 */
#include "app/views/layers/uiUnlockBlackIllustrated.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiUnlockIllustratedClosing.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

std::shared_ptr<uiUnlockBlackIllustrated> uiUnlockBlackIllustrated::create(int blackId) {
  return QVView::make<uiUnlockBlackIllustrated>(blackId);
}

void uiUnlockBlackIllustrated::afterCreate() {
  QVView::afterCreate();
  addComponent(components::Event::kName);
  updateSize(engine::Director::getInstance()->getWinSize());
  row_ = ConfigManager::getInstance().getBlackConfById(blackId_);
  // A missing row is only logged, and the card is still built: the title becomes empty brackets,
  // the description a space and the picture "0/0". Code that reads row_ must therefore check it.
  if (!row_) qv::log::error("uiUnlockBlackIllustrated - no black-tile row", blackId_);
  buildBackdrop();
  buildContent();
  // The leaves hang on content_ and the opening animates bgLayer_, content_ and both leaves, so
  // this comes after the other two steps.
  playOpening(buildLeaves());
}

void uiUnlockBlackIllustrated::buildBackdrop() {
  auto bg = qv::ui::newLayerColor(getContentSize(), engine::Color4B{0, 0, 0, 255});
  // Starts invisible; playOpening fades it to 102 of 255, which is 40 percent black.
  bg->setOpacity(0);
  bg->setName("bg");
  bgLayer_ = static_cast<engine::LayerColor*>(qv::ui::addTo(bg, this));
  auto button = qv::ui::newFSButton();  // never bound: taps outside do nothing
  button->setName("bgButton");
  qv::ui::addTo(button, this);
}

// The card: the tile's name, its description on a plate, its picture and "我知道啦".
void uiUnlockBlackIllustrated::buildContent() {
  // The size is borrowed from the ordinary unlock card, so changing it there resizes this card
  // too.
  const float w = uiUnlockNormalIllustrated::kWidth;
  const float h = uiUnlockNormalIllustrated::kHeight;
  auto content = uifunc::cliplayer9("levelui/tankuang", {w, h}, "shallow");
  content->setName("content");
  qv::ui::btnExtends(content);
  content_ = qv::ui::addToCenter(content, this);

  auto title = rankViewKit::label(fmt::format("「{}」", row_ ? row_->name() : ""), 35, rankViewKit::kBrown);
  title->setName("lblTitle");
  qv::ui::addToRelAp(title, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.93f});
  // A space stands in for missing text, so the label and its plate are still built.
  const std::string descText = row_ && !row_->desc().empty() ? row_->desc() : " ";
  auto desc = rankViewKit::label(descText, 20, rankViewKit::kBrown);
  desc->setName("lblDesc");
  // The plate is 20 wider than the text but at least 250: a text 200 wide gets 250, one 300 wide
  // gets 320.
  auto plate =
      qv::ui::newScale9Sprite("levelui/yuanjiaokuang_1", {std::max(250.f, desc->getContentSize().width + 20), 40});
  plate->setName("descPlate");
  qv::ui::addToCenter(desc, plate.get());
  qv::ui::addToRelAp(plate, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.83f});
  auto picture = qv::ui::newSprite(fmt::format("{}/{}", row_ ? row_->gamemode() : 0, row_ ? row_->img() : 0));
  picture->setName("picture");
  qv::ui::addToRelAp(picture, content_, kvq::AP_CC, engine::Vec2{0.5f, 0.53f});
  // The handler locks the card at each press, so it does nothing once the card is gone.
  auto ok = uifunc::btnt(
      [self = selfLocker(this)](auto*, auto, const std::any&) {
        if (auto me = self()) me->dismiss();
      },
      {}, "我知道啦");
  ok->setName("btnOk");
  qv::ui::addToRelAp(ok, content_, kvq::AP_CC, engine::Vec2{0.5f, 0.3f});
}

// The two leaves, folded until the opening: the lower one, the upper one.
std::array<engine::Node*, 2> uiUnlockBlackIllustrated::buildLeaves() {
  auto leafLow = qv::ui::newSprite("levelui/yezi_zise");
  leafLow->setName("leafBottom");
  auto* low = qv::ui::addToRelAp(leafLow, content_, engine::Vec2{0.1f, 0.f}, kvq::AP_BL, {-20, -50});
  auto leafHigh = qv::ui::newSprite("levelui/yezi_zise");
  leafHigh->setName("leafTop");
  auto* high = qv::ui::addToRelAp(leafHigh, content_, engine::Vec2{0.9f, 1.f}, kvq::AP_TR, {20, -80});
  // Half a turn lets the same picture serve both corners.
  high->setRotation(180);
  low->setScale(0);
  high->setScale(0);
  return {low, high};
}

// One sequence on content_ sets the timing: until 0.2 s the dimmer fades in and the card grows to
// 1.1, by 0.3 s it settles at 1, and by 0.5 s the leaves have opened to full size and shrunk to
// 0.7.
void uiUnlockBlackIllustrated::playOpening(const std::array<engine::Node*, 2>& leaves) {
  content_->setScale(0);
  auto grow = [](engine::Node* leaf) {
    // A targeted action acts on the leaf while content_ runs it, so the leaves can wait for their
    // turn in the card's own sequence.
    return engine::TargetedAction::create(
        leaf->getPtr(),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.f), engine::ScaleTo::create(0.1f, 0.7f)}));
  };
  content_->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::TargetedAction::create(bgLayer_->getPtr(), engine::FadeTo::create(0.2f, 102)),
                              engine::ScaleTo::create(0.2f, 1.1f)}),
       engine::ScaleTo::create(0.1f, 1.f), engine::Spawn::create({grow(leaves[0]), grow(leaves[1])})}));
}

// closing_ is passed by reference, so isClosing() is true from the first call on, while the card
// is still shrinking.
void uiUnlockBlackIllustrated::dismiss() { uiUnlockIllustratedClosing::close(*this, *bgLayer_, *content_, closing_); }
