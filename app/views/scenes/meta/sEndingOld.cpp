/*
 * Replaces the look and the tap of the endings gallery by overriding the virtual methods of
 * sEnding, which keeps the paging, the locked cells and the card.
 */
#include "app/views/scenes/meta/sEndingOld.h"

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"
#include "app/views/controls/nBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"

QV_REGISTER_VIEW(sEndingOld)

sEnding::Style sEndingOld::style() const {
  // Without a cell size makeCell() uses the image button itself as the cell, and with a card
  // colour openCard() lays a plain opaque ground.
  return Style{.title = "结局",
               .cellImage = "ends/end_cell_0",
               .cellSize = std::nullopt,
               .questionMark = "ends/question_mark",
               .cardColor = engine::Color4B{0xE5, 0xE1, 0xD7, 255},
               .textColor = 0x3C4743,
               .nameColor = 0xE16427};
}

void sEndingOld::addWayBack() {
  auto menu = QVView::make<nBottomMenu>();
  menu->setName("nBottomMenu");
  menu->addMenu(nBottomMenu::mtBack, [] { engine::Director::getInstance()->popScene(); });
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  qv::ui::addTo(menu, this, kvq::AP_BL, {origin.x + 30, origin.y + 30});
}

engine::Node::Ptr sEndingOld::earnedFace(const JiejuConf& row) const {
  auto thumb = qv::ui::newSprite(jxUtils::endingThumb(row));
  thumb->setName("thumb");
  thumb->setScale(0.75f);
  return thumb;
}

void sEndingOld::onEarnedTapped(engine::ui::Widget* cell, const Row& row) {
  auto picture = qv::ui::newSprite(jxUtils::endingImage(*row));
  picture->setName("endingImage");
  // The picture uses the same card as a locked ending's condition, so the cell is enabled again
  // once the card has grown.
  openCard(cell, picture);
}
