/*
 * Shows a mode's collection as a horizontal strip of round cells, four visible at a time. The
 * entries are fetched anew at creation and whenever an unlock or claim event arrives, and the
 * table then asks for its cells again. The table's callbacks and the touch handler all read the
 * same entry list, so it has to be replaced before the table reloads. A touch opens the mode's
 * list for a locked entry and the entry's card otherwise.
 */
#include "app/views/layers/uiIllustratedProgressBar.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Scales the node down, if need be, so that its box centred at `at` lies
// inside the circle.
void fitInCircle(engine::Node& node, engine::Vec2 middle, float radius, engine::Vec2 at) {
  // Tests the corner farthest from the middle: the offset of the box's centre plus half its scaled
  // size. A box of 100 by 40 centred in a circle of radius 50 gives 50² + 20² = 2900, over 2500,
  // and shrinks in steps of 0.01 to 0.92. The node is never enlarged, and shrinking stops near
  // 0.05 even if it still does not fit.
  const engine::Size s = node.getContentSize();
  const float ox = std::abs(at.x - middle.x), oy = std::abs(at.y - middle.y);
  float scale = node.getScale();
  while (scale > 0.05f) {
    const float dx = ox + s.width * scale / 2, dy = oy + s.height * scale / 2;
    if (dx * dx + dy * dy <= radius * radius) break;
    scale -= 0.01f;
  }
  node.setScale(scale);
}

void fitInCircle(engine::Node& node, engine::Vec2 middle, float radius) { fitInCircle(node, middle, radius, middle); }

}  // namespace

std::shared_ptr<uiIllustratedProgressBar> uiIllustratedProgressBar::create(int mode) {
  return QVView::make<uiIllustratedProgressBar>(mode);
}

engine::Node::Ptr uiIllustratedProgressBar::pulsingGiftBox(const std::string& image) {
  auto box = qv::ui::newSprite(image);
  box->setName("giftBox");
  // Between half a second and a full second, drawn once per box and repeated with the pulse, so
  // several boxes in the strip do not beat in step.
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
    // The handlers are registered for global events and hold the view weakly, so they do not keep
    // it alive and do nothing once it is gone.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    events->registerGlobal(pluginCharIllustrated::kRefreshEvent, [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<uiIllustratedProgressBar>(weak.lock())) self->rebuild("unlock");
    });
    events->registerGlobal(kvq::EVT_CLAIM_ILLUSTRATION_REWARD, [weak](const qv::QvEvent&) {
      if (auto self = std::dynamic_pointer_cast<uiIllustratedProgressBar>(weak.lock())) self->rebuild("claim");
    });
  }
  // The first build passes an empty reason, so the strip is filled without scrolling.
  rebuild("");
}

void uiIllustratedProgressBar::rebuild(const std::string& reason) {
  // Replaced before reloadData, since both the cell count and the cells are read from it.
  entries_ = mIllustratedStrip::entries(mode_);
  // The table is made once; later rebuilds reuse it, and its callbacks read the new entries
  // through this view.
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
  // After an unlock the strip slides to its last four cells. With 6 entries the offset is minus
  // two cell widths, and with 4 it is 0. Shorter strips are left alone, as the offset would turn
  // positive.
  if (reason == "unlock" && entries_.size() >= 4) {
    const float total = kCellWidth * static_cast<float>(entries_.size());
    table_->setContentOffset({-(total - 4 * kCellWidth), 0}, true);
  }
}

engine::ui::TableViewCellPtr uiIllustratedProgressBar::cellAt(engine::ui::TableView* table, long idx) {
  auto cell = table->dequeueCell();
  if (!cell) cell = engine::ui::TableViewCell::create();
  // A reused cell still carries the nodes of the entry it showed before.
  cell->removeAllChildren();
  cell->setContentSize({kCellWidth, kCellHeight});
  if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return cell;
  const auto& entry = entries_[static_cast<std::size_t>(idx)];
  // The round frame as large as the room between the score panel and the
  // board allows; what stands in it keeps inside its circle.
  auto frame = qv::ui::newSprite("levelui/yuan");
  frame->setName("frame");
  const engine::Size ring = frame->getContentSize();
  // Scales the longer side to kRingSize; an image without a size would otherwise lead to a
  // division by zero.
  if (ring.width > 0 && ring.height > 0) frame->setScale(kRingSize / std::max(ring.width, ring.height));
  frame->setAnchorPoint(kvq::AP_CC);
  frame->setPosition({kCellWidth / 2, kCellHeight / 2 - kRingDrop});
  cell->addChild(frame);
  engine::Node* f = frame.get();
  // Measured in the frame's own unscaled coordinates, because the lock, name and portrait are its
  // children and are scaled along with it.
  const engine::Vec2 middle{ring.width / 2, ring.height / 2};
  const float radius = std::min(ring.width, ring.height) / 2 - kRingInset;
  if (entry.kind == "locked") {
    auto lock = qv::ui::newSprite("levelmenu/renwu_weijiesuo");
    lock->setName("locked");
    fitInCircle(*lock, middle, radius);
    qv::ui::addToCenter(lock, f);
    return cell;
  }
  // The name stands in a column at a quarter of the frame's width, the
  // portrait beside it, both inside the circle.
  auto row = std::dynamic_pointer_cast<const IllustratedConf>(busfunc::getItemConfByItemid(entry.cardId));
  // Without a matching row the name becomes a single blank, so the layout below still has a node
  // to measure.
  auto name = rankViewKit::column(row ? row->name() : " ", 14, rankViewKit::kBrown, 1);
  name->setName("lblName");
  const engine::Vec2 nameAt{ring.width * 0.25f, middle.y};
  fitInCircle(*name, middle, radius, nameAt);
  // fitInCircle takes the given point as the centre of the box, so the anchor has to be the centre
  // too.
  name->setAnchorPoint(kvq::AP_CC);
  name->setPosition(nameAt);
  f->addChild(name);
  const float nameRight = nameAt.x + name->getContentSize().width * name->getScale() / 2;
  auto portrait = qv::ui::newSprite(fmt::format("{}/{}", mode_, entry.index));
  portrait->setName("portrait");
  const engine::Size ps = portrait->getContentSize();
  // The portrait's left edge just right of the name; the largest scale up to
  // the half size at which its right corners stay inside the circle.
  const float x0 = nameRight + kRingInset;
  float scale = 0.5f;
  // The fallback avoids a division by zero for an image without height.
  const float aspect = ps.height > 0 ? ps.width / ps.height : 1.f;
  for (; scale > 0.05f; scale -= 0.01f) {
    const float h = ps.height * scale, w = h * aspect;
    // The portrait is centred vertically, so half its height is the corner's distance there. With
    // radius 50, middle 55, x0 40 and an image of 120 by 160, scale 0.5 gives 45² + 40² = 3625,
    // over 2500; the loop ends at 0.42.
    const float dx = x0 + w - middle.x, dy = h / 2;
    if (dx * dx + dy * dy <= radius * radius) break;
  }
  portrait->setScale(scale);
  portrait->setAnchorPoint(kvq::AP_CL);
  portrait->setPosition({x0, middle.y});
  f->addChild(portrait);
  if (entry.kind == "unclaimed") {
    // The gift box pulses on a smaller holder, a badge on the frame's edge.
    auto box = pulsingGiftBox("levelmenu/liwuhezi");
    auto badge = engine::Node::create();
    badge->setName("giftBadge");
    badge->setContentSize(box->getContentSize());
    // The scale sits on a holder because the pulse sets the box's own scale to 1.1 and 1, which
    // would overwrite a smaller one set on the box.
    badge->setScale(kGiftBoxScale);
    qv::ui::addToCenter(box, badge.get());
    qv::ui::addToRelAp(badge, f, kvq::AP_CC, engine::Vec2{0.82f, 0.78f});
  }
  return cell;
}

void uiIllustratedProgressBar::onCellTouched(long idx) {
  // Checked against the current entries, as the index comes from the table's cell.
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
