/*
 * Builds the card for one mode and index and reports the press of its start button. afterCreate
 * looks up the card's row, lays the frame down first, adds the texts, picture and button after it,
 * and starts the pop-in. The picture made in buildImage is what onStart later hands to the
 * confirmation action. A missing row does not stop the build: the texts stay empty and the picture
 * is still found by mode and index.
 */
#include "app/views/layers/uiLotteryPicked.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"

void uiLotteryPicked::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Size{kWidth, kHeight});
  cardItemId_ = jxUtils::illustratedCharItemId(gamemode_, index_);
  auto row = busfunc::getItemConfByItemid(cardItemId_);
  if (!row) qv::log::warn("uiLotteryPicked - no card row", cardItemId_);
  // Without a row the title is the bare pair of brackets and the plate has no text.
  const std::string name = row ? row->text("name") : "";
  const std::string desc = row ? row->text("desc") : "";

  auto frame = uifunc::cliplayer9("levelui/tankuang", {kWidth, kHeight}, "shallow");
  frame->setName("frame");
  qv::ui::addToCenter(frame, this);
  buildTexts(name, desc);
  buildImage();
  buildStartButton();

  setScale(0);
  runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
}

// The card's name, and its description on a plate.
void uiLotteryPicked::buildTexts(const std::string& name, const std::string& desc) {
  qv::ui::LabelParams p;
  p.text = titleText(name);
  p.font = kvq::FONT_LANTY;
  p.size = 35;
  p.color = qv::color::c4b(0x68402a);
  auto title = qv::ui::newTTFLabel(p);
  title->setName("lblName");
  qv::ui::addToRelAp(title, this, kvq::AP_TC, engine::Vec2{0.5f, 0.93f});

  // The parameters are used again, so the description keeps the title's font and colour.
  p.text = desc;
  p.size = 20;
  auto lblDesc = qv::ui::newTTFLabel(p);
  lblDesc->setName("lblDesc");
  // The plate grows with the text from a least width of 250: a text 200 wide gets 250, one 300
  // wide gets 320.
  const float plateW = std::max(250.f, lblDesc->getContentSize().width + 20);
  auto plate = qv::ui::newScale9Sprite("levelui/yuanjiaokuang_1", {plateW, 40});
  plate->setName("descPlate");
  plate->setContentSize({plateW, 40});
  qv::ui::addToCenter(lblDesc, plate.get());
  qv::ui::addToRelAp(plate, this, kvq::AP_TC, engine::Vec2{0.5f, 0.83f});
}

// The card's picture, flowers over it.
void uiLotteryPicked::buildImage() {
  // Held by a shared pointer, unlike the button, because it is handed to the confirmation action,
  // which may keep it longer than the card lives.
  image_ = qv::ui::newSprite(fmt::format("{}/{}", gamemode_, index_));
  image_->setName("image");
  qv::ui::addToRelAp(image_, this, kvq::AP_CC, engine::Vec2{0.5f, 0.53f});
  // If no particle comes back, the picture is shown without it.
  if (auto flower = qv::ui::newParticle("flower_7")) {
    flower->setName("flower_7");
    qv::ui::addToCenter(flower, image_.get());
  }
}

void uiLotteryPicked::buildStartButton() {
  qv::ui::ButtonParams bp;
  bp.normal = "levelmenu/btn_kaishiyouxi_1";
  bp.pressed = "levelmenu/btn_kaishiyouxi_2";
  bp.plist = true;
  bp.cb = [self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onStart();
  };
  auto start = qv::ui::newButton(bp);
  start->setName("btnStart");
  btnStart_ = start.get();
  qv::ui::addToRelAp(start, this, kvq::AP_TC, engine::Vec2{0.5f, 0.3f});
}

void uiLotteryPicked::onStart() {
  // The action may remove the card; this pointer keeps the object alive until the call returns.
  auto keep = getPtr();
  if (onConfirm_) onConfirm_(image_);
}
