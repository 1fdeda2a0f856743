/*
 * Shows the modes that have a collection as a vertical list and opens the card list of the one
 * touched. Entering reads the modes into modes_ and builds title, back button and table anew;
 * cellAt then asks jxUtils for progress and waiting rewards each time a row is drawn. Since
 * nothing of that is stored, the claim listener only has to reload the table. onRowTouched and
 * cellAt both index modes_, so the table must be reloaded whenever that list changes.
 */
#include "app/views/scenes/meta/sIllustratedMenu.h"

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiIllustratedProgressBar.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "app/views/scenes/meta/sIllustrated.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

QV_REGISTER_VIEW(sIllustratedMenu)

void sIllustratedMenu::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  setContentSize(visible);
  modes_ = jxUtils::supportedGameModesForIllustration();

  // Title and content are removed first, so entering again replaces them and does not stack a
  // second set.
  if (auto* old = getChildByName("title")) old->removeFromParent();
  auto title = qv::ui::newLayer(visible);
  title->setName("title");
  qv::ui::addToCenter(title, this);
  rankViewKit::addBoardTitle(title.get(), "图鉴", 100);
  const auto* sprite = title->getChildByName("sprTitle");
  // The line grows from the bottom edge and stops 2 below the title picture, which is taken to sit
  // 20 under the top. With a height of 1280 and a picture 90 high it is 1280 - 20 - 90 - 2 = 1168
  // long. Without a picture 100 is assumed.
  const float top = visible.height - 20 - (sprite ? sprite->getContentSize().height : 100) - 2;
  auto line = qv::ui::newLayerColor({2, top}, engine::Color4B{0x68, 0x40, 0x2A, 102});
  line->setName("line");
  qv::ui::addToRelAp(line, title.get(), kvq::AP_BC, kvq::AP_BC);

  if (content_) content_->removeFromParent();
  content_ = qv::ui::newLayer(visible);
  content_->setName("content");
  qv::ui::addToCenter(content_, this);
  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, content_.get(), kvq::AP_BL, kvq::AP_BL, {80, 80});
  const engine::Size listSize{(visible.width - 100) * 0.9f, (visible.height - 100) * 0.8f};
  table_ = rankViewKit::verticalList(
      "tblModes", listSize, kRowHeight, [this] { return static_cast<long>(modes_.size()); },
      [this](engine::ui::TableView* t, long idx) { return cellAt(t, idx); }, [this](long idx) { onRowTouched(idx); });
  qv::ui::addToRelAp(table_, content_.get(), kvq::AP_CC, engine::Vec2{0.5f, 0.49f});
  table_->reloadData();

  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The rows can change while a card list lies over the menu, so they are reloaded on the event
  // and not on return. The weak pointer guards against an event after the menu is gone.
  addListener(kvq::EVT_CLAIM_ILLUSTRATION_REWARD, [weak](const qv::QvEvent&) {
    auto self = std::dynamic_pointer_cast<sIllustratedMenu>(weak.lock());
    if (self && self->table_) self->table_->reloadData();
  });
}

void sIllustratedMenu::onExit() {
  // Asked for on every exit, whether or not anything was claimed.
  Request::uploadCloudArchive();
  BaseScene::onExit();
}

engine::ui::TableViewCellPtr sIllustratedMenu::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  // A recycled cell still holds another mode's nodes, which would show through the new ones.
  cell->removeAllChildren();
  const engine::Size size{table->getContentSize().width, kRowHeight};
  cell->setContentSize(size);
  if (idx < 0 || static_cast<std::size_t>(idx) >= modes_.size()) return cell;
  const int mode = modes_[static_cast<std::size_t>(idx)];
  auto conf = jxUtils::guankaConf(mode);
  // A mode without a level row falls back to its number, so mode 9 would ask for "rank/zongbang_9"
  // and get an empty name label.
  const std::string ename = conf ? conf->ename() : std::to_string(mode);

  auto tabRight = qv::ui::newScale9Sprite("rank/yuanjiao", {250, 54});
  tabRight->setName("tabRight");
  auto* right = qv::ui::addToRelAp(tabRight, cell.get(), kvq::AP_CL, kvq::AP_CC);
  auto tabLeft = qv::ui::newScale9Sprite("rank/yuanjiao", {250, 54});
  tabLeft->setName("tabLeft");
  tabLeft->setScaleX(-1);
  qv::ui::addToRelAp(tabLeft, cell.get(), kvq::AP_CR, kvq::AP_CC);

  auto picture = qv::ui::newSprite(fmt::format("rank/zongbang_{}", ename));
  picture->setName("picture");
  auto* pic = qv::ui::addToCenter(picture, cell.get());
  auto name = rankViewKit::label(conf ? conf->cnName() : "", 60, rankViewKit::kBlack, 3, kvq::FONT_HANJ);
  name->setName("lblName");
  qv::ui::addToRelNode(name, cell.get(), kvq::AP_TC, pic, kvq::AP_BC);

  const auto [unlocked, total] = jxUtils::unlockedIllustratedProgress(mode);
  engine::Node::Ptr progress;
  float at = 0.13f;
  // Uses >=, so a mode with no cards at all (0 of 0) also counts as complete.
  if (unlocked >= total) {
    progress = rankViewKit::label("已攒齐", 22, rankViewKit::kBrown, 0, kvq::FONT_LANTY);
    at = 0.14f;
  } else {
    // The count is a label of its own because it has another colour: 3 of 20 is laid out as the
    // caption, "3" and "/20" side by side without a gap.
    auto count = rankViewKit::label(std::to_string(unlocked), 22, 0x008785, 0, kvq::FONT_LANTY);
    count->setName("lblCount");
    progress = QVLayout::createWithItems(
        {rankViewKit::label("进度:", 22, rankViewKit::kBrown, 0, kvq::FONT_LANTY), count,
         rankViewKit::label(fmt::format("/{}", total), 22, rankViewKit::kBrown, 0, kvq::FONT_LANTY)},
        QVLayout::VerCen, 0);
  }
  progress->setName("progress");
  qv::ui::addToRelAp(progress, cell.get(), kvq::AP_CC, engine::Vec2{at, 0.5f});
  // Checked apart from the progress, because a complete collection can still have rewards to
  // claim. The box hangs on the right tab and not on the cell, so its position is relative to that
  // tab.
  if (jxUtils::hasUnclaimedIlluRewardForGamemode(mode))
    qv::ui::addToRelAp(uiIllustratedProgressBar::pulsingGiftBox("liwuhezi"), right, kvq::AP_CC,
                       engine::Vec2{0.7f, 0.5f});
  return cell;
}

void sIllustratedMenu::onRowTouched(long idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= modes_.size()) return;
  // The list is added to the running scene and not to this menu. After this method returns the
  // parent keeps it alive, so its own back button can end it by removing it.
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto list = sIllustrated::create(modes_[static_cast<std::size_t>(idx)]);
  qv::ui::addToCenter(list, scene);
}

void sIllustratedMenu::onBack() { enterMainScene(getApp(), "sIllustratedMenu"); }
