#include "app/views/layers/uiIllustratedProgressBar.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/rules/busfunc.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiUnlockCharIllustrated.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "app/views/plugins/pluginCharIllustrated.h"
#include "app/views/plugins/pluginEvent.h"
#include "app/views/scenes/meta/sIllustrated.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"

std::shared_ptr<uiIllustratedProgressBar> uiIllustratedProgressBar::create(int mode) {
  return QVView::make<uiIllustratedProgressBar>(mode);
}

engine::Node::Ptr uiIllustratedProgressBar::pulsingGiftBox(const std::string& image) {
  auto box = qv::ui::newSprite(image);
  box->setName("giftBox");
  const float pause = static_cast<float>(0.5 + engine::random::uniform01() * 0.5);
  box->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::DelayTime::create(pause), engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f),
       engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.f)})));
  return box;
}

void uiIllustratedProgressBar::afterCreate() {
  QVView::afterCreate();
  setContentSize({kWidth, kHeight});
  auto bar = qv::ui::newScale9Sprite("levelui/jindutiao", {kWidth, kHeight});
  bar->setName("bar");
  qv::ui::addToCenter(bar, this);
  addComponent(pluginEvent::kName);
  if (auto* events = component<pluginEvent>()) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    events->registerGlobal(pluginCharIllustrated::kRefreshEvent, [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<uiIllustratedProgressBar>(weak.lock())) self->rebuild("unlock");
    });
    events->registerGlobal(kvq::EVT_CLAIM_ILLUSTRATION_REWARD, [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<uiIllustratedProgressBar>(weak.lock())) self->rebuild("claim");
    });
  }
  rebuild("");
}

void uiIllustratedProgressBar::rebuild(const std::string& reason) {
  entries_ = mIllustratedStrip::entries(mode_);
  if (!table_) {
    engine::ui::TableViewSource source;
    source.numberOfCells = [this](engine::ui::TableView*) { return static_cast<long>(entries_.size()); };
    source.cellSize = [](engine::ui::TableView*, long) { return engine::Size{kCellWidth, kCellHeight}; };
    source.cellAtIndex = [this](engine::ui::TableView* t, long idx) { return cellAt(t, idx); };
    source.cellTouched = [this](engine::ui::TableView*, engine::ui::TableViewCell* cell) {
      onCellTouched(cell->getIdx());
    };
    table_ = engine::ui::TableView::create(std::move(source), {4 * kCellWidth, kCellHeight});
    table_->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    table_->setName("tblStrip");
    qv::ui::addToCenter(table_, this);
  }
  table_->reloadData();
  if (reason == "unlock" && entries_.size() >= 4) {
    const float total = kCellWidth * static_cast<float>(entries_.size());
    table_->setContentOffset({-(total - 4 * kCellWidth), 0}, true);
  }
}

engine::ui::TableViewCellPtr uiIllustratedProgressBar::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  cell->removeAllChildren();
  cell->setContentSize({kCellWidth, kCellHeight});
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return cell;
  const auto& entry = entries_[static_cast<std::size_t>(idx)];
  auto frame = qv::ui::newSprite("levelui/yuan");
  frame->setName("frame");
  auto* f = qv::ui::addToCenter(frame, cell.get());
  if (entry.kind == "locked") {
    auto lock = qv::ui::newSprite("levelmenu/renwu_weijiesuo");
    lock->setName("locked");
    qv::ui::addToCenter(lock, f);
    return cell;
  }
  auto portrait = qv::ui::newSprite(fmt::format("{}/{}", mode_, entry.index));
  portrait->setName("portrait");
  portrait->setScale(0.5f);
  qv::ui::addToCenter(portrait, f);
  auto row = std::dynamic_pointer_cast<const IllustratedConf>(busfunc::getItemConfByItemid(entry.cardId));
  auto name = rankViewKit::column(row ? row->name() : " ", 14, rankViewKit::kBrown);
  name->setName("lblName");
  qv::ui::addToRelAp(name, f, kvq::AP_CC, engine::Vec2{0.25f, 0.5f});
  if (entry.kind == "unclaimed")
    qv::ui::addToRelAp(pulsingGiftBox("levelmenu/liwuhezi"), f, kvq::AP_CC, engine::Vec2{0.82f, 0.78f});
  return cell;
}

void uiIllustratedProgressBar::onCellTouched(long idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return;
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return;
  const auto& entry = entries_[static_cast<std::size_t>(idx)];
  if (entry.kind == "locked") {
    auto list = sIllustrated::create(mode_);
    qv::ui::addToCenter(list, scene);
    return;
  }
  auto card = uiUnlockCharIllustrated::create(mode_, entry.index);
  card->setName("uiUnlockCharIllustrated");
  qv::ui::addToCenter(card, scene);
}
