/*
 * Assembles a figure from the layers of a layout file and swaps their images for the items worn.
 * dressFromSlots reads the hair and clothing slots and passes the item ids to the two replace
 * methods, both at creation and on each equip event. Those methods can also be called directly to
 * try an item on. The layer pointers change with every swap, so they must be read afresh after
 * one.
 */
#include "app/views/layers/uiCharacter.h"

#include "app/configs/ConfRow.h"
#include "app/model/rules/busfunc.h"
#include "app/model/screens/mHuanzhuang.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/Random.h"

namespace {

// The row's image of that field for an item of the slot, or "" (logged).
std::string imageOf(long long itemId, long long slot, const char* field) {
  if (busfunc::getEquipSlotId(itemId) != slot) {
    qv::log::warn("uiCharacter - not an item of the slot", itemId, slot);
    return {};
  }
  const auto row = busfunc::getItemConfByItemid(itemId);
  if (!row) {
    qv::log::warn("uiCharacter - item without its row", itemId);
    return {};
  }
  return row->text(field);
}

}  // namespace

std::shared_ptr<uiCharacter> uiCharacter::create() { return QVView::make<uiCharacter>(); }

void uiCharacter::afterCreate() {
  QVView::afterCreate();
  auto root = qv::ui::newCSNode("lCharacter.json");
  updateSize(root->getContentSize());
  root->setName("figure");
  addChild(root);
  hairBack_ = root->getChildByName("hairBack");
  clothes_ = root->getChildByName("clothes");
  head_ = root->getChildByName("head");
  closeEye_ = head_ ? head_->getChildByName("closeEye") : nullptr;
  hairFront_ = root->getChildByName("hairFront");
  // Without a full set of layers the figure is left undressed. The replace methods and the
  // blinking test their own pointers, so later calls do no harm.
  if (!hairBack_ || !clothes_ || !head_ || !closeEye_ || !hairFront_) {
    qv::log::error("uiCharacter - the figure's layout lacks a layer");
    return;
  }
  openFor_ = 1.5f + static_cast<float>(engine::random::uniform01());
  dressFromSlots();
}

void uiCharacter::onEnter() {
  QVView::onEnter();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener("onItemEquipped", [weak](const qv::QvEvent&) {
    if (auto self = std::dynamic_pointer_cast<uiCharacter>(weak.lock())) self->dressFromSlots();
  });
}

void uiCharacter::onEnterTransitionDidFinish() {
  QVView::onEnterTransitionDidFinish();
  // A second finished transition must not start another endless blink on the same node.
  if (!closeEye_ || blinking_) return;
  blinking_ = true;
  // closeEye_ is the closed-eye overlay, so hiding it opens the eyes. With openFor_ at 2 s one
  // cycle lasts 2.1 s.
  auto blink = engine::Sequence::create({engine::Hide::create(), engine::DelayTime::create(openFor_),
                                         engine::Show::create(), engine::DelayTime::create(kBlinkClosed)});
  closeEye_->runAction(engine::RepeatForever::create(blink));
}

void uiCharacter::dressFromSlots() {
  // An empty slot changes nothing, so the figure keeps the image it has.
  if (auto hair = mHuanzhuang::wornItem(mHuanzhuang::SLOT_HAIR_ID)) _replaceHair(*hair);
  if (auto wear = mHuanzhuang::wornItem(mHuanzhuang::SLOT_WEAR_ID)) _replaceWear(*wear);
}

void uiCharacter::_replaceHair(long long itemId) {
  if (!hairFront_ || !hairBack_) return;
  const std::string front = imageOf(itemId, mHuanzhuang::SLOT_HAIR_ID, "imgfront");
  if (front.empty()) return;
  hairFront_ = qv::ui::replaceNode(hairFront_, qv::ui::newSprite(front));
  const auto row = busfunc::getItemConfByItemid(itemId);
  // The row needs no null test: imageOf has just returned an image from the same lookup.
  const std::string back = row->text("imgback");
  if (back.empty()) {
    // A hairstyle without a back image hides the layer but keeps its node, as the next hairstyle
    // needs one to replace.
    hairBack_->setVisible(false);
    return;
  }
  hairBack_ = qv::ui::replaceNode(hairBack_, qv::ui::newSprite(back));
  hairBack_->setVisible(true);
}

void uiCharacter::_replaceWear(long long itemId) {
  if (!clothes_) return;
  const std::string big = imageOf(itemId, mHuanzhuang::SLOT_WEAR_ID, "imgbig");
  if (big.empty()) return;
  clothes_ = qv::ui::replaceNode(clothes_, qv::ui::newSprite(big));
}
