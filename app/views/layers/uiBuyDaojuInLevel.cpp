/*
 * Builds a modal dialog that offers an item in two purchase sizes and runs its opening and closing
 * animations. afterCreate looks the item row up once into conf_, then makes the panel before the
 * title, the offers and the leaves, which are children of it. The row can be null: texts then turn
 * blank, the offers are default-made and a buy tap does nothing. Two flags gate input: opening_
 * starts true and falls when the opening ends, closing_ rises at the first accepted dismissal and
 * stays up. Button handlers reach the dialog through a self locker and do nothing once it is gone.
 */
#include "app/views/layers/uiBuyDaojuInLevel.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/uiGold.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/daojuPurchase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

namespace {
// An empty text becomes a single space, so the label never gets an empty string; this happens for
// the name and the description when the item row is missing.
std::shared_ptr<engine::Label> label(const std::string& text, float size, std::uint32_t rgb = 0x68402a) {
  return qv::ui::newTTFLabel(text.empty() ? " " : text, kvq::FONT_LANTY, size, qv::color::c4b(rgb));
}
}  // namespace

void uiBuyDaojuInLevel::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Director::getInstance()->getWinSize());
  // The cast gives null for a missing row and also for a row of another type, so every later use
  // of conf_ tests it first.
  conf_ = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(itemid_));
  if (!conf_) qv::log::error("uiBuyDaojuInLevel - no item row", itemid_);
  buildBackdrop();
  buildPanel();
  // The leaves are handed on to playOpening as raw pointers; the panel owns them as its children.
  const auto leaves = buildLeaves();
  buildTitle();
  buildOffers();
  buildGold();
  playOpening(leaves);
}

void uiBuyDaojuInLevel::buildBackdrop() {
  // The colour is opaque but the layer starts at opacity 0. playOpening fades it to 102 of 255,
  // which is 40 percent black.
  auto bg = qv::ui::newLayerColor(getContentSize(), engine::Color4B{0, 0, 0, 255});
  bg->setOpacity(0);
  bg->setName("bg");
  bg_ = qv::ui::addTo(bg, this);
  auto catcher = qv::ui::newFSButton();
  catcher->setName("catcher");
  // Kept because the button has no handler yet; playOpening binds one when the opening ends.
  catcher_ = catcher.get();
  qv::ui::addTo(catcher, this);
}

void uiBuyDaojuInLevel::buildPanel() {
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kWidth, kHeight}, "shallow");
  panel->setName("panel");
  qv::ui::btnExtends(panel);
  panel_ = qv::ui::addToCenter(panel, this);
  // Scale 0 hides the panel together with all that is later hung on it, so the title and the
  // offers grow in with it.
  panel_->setScale(0);
}

// The two leaves at the panel's corners, folded until the opening.
std::array<engine::Node*, 2> uiBuyDaojuInLevel::buildLeaves() {
  auto leafTop = qv::ui::newSprite("levelui/yezi_zise");
  // Mirrored and turned, so that one image serves both corners.
  leafTop->setScaleX(-1);
  leafTop->setRotation(-90);
  auto* leaf1 = qv::ui::addToRelAp(leafTop, panel_, kvq::AP_CC, engine::Vec2{0.95f, 0.95f});
  auto* leaf2 = qv::ui::addToRelAp(qv::ui::newSprite("levelui/yezi_zise"), panel_, kvq::AP_CC, engine::Vec2{0.1f, 0.f});
  leaf1->setScale(0);
  leaf2->setScale(0);
  return {leaf1, leaf2};
}

void uiBuyDaojuInLevel::buildTitle() {
  const std::string name = conf_ ? conf_->name() : "";
  auto title = qv::ui::newScale9Sprite("levelui/biaotilan", {290, 76});
  auto lblName = label(name, 40);
  lblName->setName("lblName");
  qv::ui::addToCenter(lblName, title.get());
  qv::ui::addToRelAp(title, panel_, kvq::AP_CC, engine::Vec2{0.5f, 0.93f});
  std::string desc = conf_ ? conf_->desc() : "";
  // Turns "a b c" into "a,b,c". Replacing single bytes is harmless to UTF-8 text, since a space
  // byte does not occur inside a multi-byte character.
  std::replace(desc.begin(), desc.end(), ' ', ',');
  auto lblDesc = label(desc, 25);
  lblDesc->setName("lblDesc");
  qv::ui::addToRelAp(lblDesc, panel_, kvq::AP_CC, engine::Vec2{0.5f, 0.78f});
}

// The two offers, three copies above one.
void uiBuyDaojuInLevel::buildOffers() {
  const auto offers = conf_ ? daojuPurchase::offers(*conf_) : std::array<daojuPurchase::Offer, 2>{};
  auto one = buildOfferRow(0, offers[0].count, offers[0].price);
  auto three = buildOfferRow(1, offers[1].count, offers[1].price);
  auto pair = QVLayout::createWithItems({three, one}, QVLayout::HorCen, 30);
  qv::ui::addToRelAp(pair, panel_, kvq::AP_TC, engine::Vec2{0.5f, 0.65f});
}

// The index i names the row and is also what the buy button passes to onBuy, so it must match the
// position in the offers array: 0 for the first offer, 1 for the second.
engine::Node::Ptr uiBuyDaojuInLevel::buildOfferRow(int i, int count, long long price) {
  auto row = qv::ui::newScale9Sprite("levelui/beijinglan", {482, 130});
  row->setName(i == 0 ? "rowOne" : "rowThree");
  std::string icon = conf_ ? conf_->icon() : "";
  // A row without an icon falls back to a path made from its short name; without a row the path is
  // "daoju/none".
  if (icon.empty()) icon = "daoju/" + (conf_ ? conf_->shortename() : std::string("none"));
  qv::ui::addToRelAp(qv::ui::newSprite(icon), row.get(), kvq::AP_CL, engine::Vec2{0.f, 0.5f}, {20, 0});
  auto lblCount = label(fmt::format("X{}", count), 40, 0xaf3634);
  lblCount->setName("lblCount");
  qv::ui::addToRelAp(lblCount, row.get(), kvq::AP_CC, engine::Vec2{0.4f, 0.5f});
  auto lblPrice = label(std::to_string(price), 30);
  lblPrice->setName("lblPrice");
  auto content = QVLayout::createWithItems({lblPrice, qv::ui::newSprite("levelui/yuanbao_big")}, QVLayout::VerCen, 5);
  auto buy = uifunc::btn2(
      [self = selfLocker(this), i](auto*, auto, const std::any&) {
        if (auto me = self()) me->onBuy(i);
      },
      {}, content, engine::Size{200, 88});
  buy->setName("btnBuy");
  qv::ui::addToRelAp(buy, row.get(), kvq::AP_CR, engine::Vec2{1.f, 0.5f}, {-15, 0});
  if (i == 1) qv::ui::addToRelAp(qv::ui::newSprite("levelui/bazhe"), row.get(), kvq::AP_CC, kvq::AP_TL);
  return row;
}

// The gold counter over the panel's top left corner.
void uiBuyDaojuInLevel::buildGold() {
  const engine::Size size = getContentSize();
  auto gold = QVView::make<uiGold2>();
  gold->setName("gold");
  gold_ = gold.get();
  // The panel is centred, so its corner follows from the view size. For a 750 x 1334 view it is
  // (750 - 566) / 2 = 92 and (1334 + 660) / 2 = 997, which puts the counter at (102, 1047).
  const engine::Vec2 panelTopLeft{(size.width - kWidth) / 2, (size.height + kHeight) / 2};
  qv::ui::addTo(gold, this, kvq::AP_BL, panelTopLeft + engine::Vec2{10, 50});
  gold_->playInAnimation(0.2f);
}

// The opening; the catcher closes the dialog only afterwards.
void uiBuyDaojuInLevel::playOpening(const std::array<engine::Node*, 2>& leaves) {
  auto self = selfLocker(this);
  bg_->runAction(engine::FadeTo::create(0.1f, 102));
  // The panel grows to 1.1 in 0.1 s; then the leaves unfold during the 0.1 s in which it settles
  // back to 1.
  panel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::CallFunc::create([leaves] {
                                                for (auto* leaf : leaves)
                                                  leaf->runAction(engine::ScaleTo::create(0.1f, 1.f));
                                              }),
                                              engine::ScaleTo::create(0.1f, 1.f), engine::CallFunc::create([self] {
                                                auto me = self();
                                                if (!me) return;
                                                // Has to fall before a tap can count, because
                                                // onDismiss returns while it is set.
                                                me->opening_ = false;
                                                qv::ui::bindbuttonhandler(me->catcher_,
                                                                          [self](auto*, auto, const std::any&) {
                                                                            if (auto dialog = self())
                                                                              dialog->onDismiss();
                                                                          });
                                              })}));
}

void uiBuyDaojuInLevel::onBuy(int offer) {
  // The range test protects the index into the array of two. opening_ is not tested, so a buy tap
  // during the opening goes through.
  if (closing_ || !conf_ || offer < 0 || offer > 1) return;
  daojuPurchase::buy(itemid_, daojuPurchase::offers(*conf_)[static_cast<std::size_t>(offer)]);
}

void uiBuyDaojuInLevel::onDismiss() {
  // Without closing_ a second tap during the shrinking would start the animations and the removal
  // again.
  if (opening_ || closing_) return;
  closing_ = true;
  if (gold_) gold_->playOutAnimation(0.2f);
  bg_->runAction(engine::FadeTo::create(0.2f, 0));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  panel_->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.f), engine::CallFunc::create([weak] {
                                                // The action holds a weak pointer and checks the
                                                // parent, since the dialog may have been taken off
                                                // the scene before the 0.2 s are over.
                                                if (auto self = weak.lock(); self && self->getParent())
                                                  self->removeFromParent();
                                              })}));
}
