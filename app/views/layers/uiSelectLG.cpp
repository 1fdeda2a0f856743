/*
 * Shows the modes flagged "hasLenggong" as a vertical list of pictures and passes the level record
 * of a tapped open mode to the host. allConfs_ holds the rows; mChooserRows::entryOfCell() turns a
 * cell number into an index in it, and recordOf() finds the player's record for that row. Drawing
 * and touching both use this path, so a picture and its tap mean the same mode. The scroll offset
 * passes from one opening to the next through GlobalSwitch's memory.
 */
#include "app/views/layers/uiSelectLG.h"

#include <fmt/printf.h>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/chooserFrame.h"
#include "app/views/scenes/meta/sMainScroll.h"
#include "engine/Director.h"
#include "engine/particles/ParticleSystem.h"

QV_REGISTER_VIEW(uiSelectLG)

std::shared_ptr<uiSelectLG> uiSelectLG::create() {
  return QVView::create<uiSelectLG>(nullptr, std::string("uiSelectLG"), std::nullopt);
}

void uiSelectLG::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

void uiSelectLG::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  if (built_) return;
  built_ = true;
  const engine::Size size = getContentSize();
  chooserFrame::addBackdrop(this);
  _setupTitle();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  chooserFrame::addBackButton(this, [weak] {
    if (auto self = std::static_pointer_cast<uiSelectLG>(weak.lock())) self->onQuit();
  });
  // The rows and the cell size must be set before _setupTable(), whose reloadData() asks for them
  // through the source callbacks.
  allConfs_ = mChooserRows::listed(ConfigManager::getInstance().getAllGuankaConfs(), "hasLenggong");
  cellw_ = size.width;
  cellh_ = kCellHeight;
  _setupTable({size.width, size.height * 0.72f});
  if (auto snow = qv::ui::newParticle("season_4")) {
    snow->setName("particle");
    qv::ui::addToRelAp(snow, this, kvq::AP_CC, kvq::AP_TC);
  }
}

void uiSelectLG::_setupTitle() { chooserFrame::addTitle(this, "冷宫"); }

void uiSelectLG::_setupTable(engine::Size size) {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The table's callbacks hold the panel weakly, since the panel owns the table. Once the panel is
  // gone they answer with no cells, an empty size or a blank cell.
  auto self = [weak] { return std::static_pointer_cast<uiSelectLG>(weak.lock()); };
  engine::ui::TableViewSource source;
  source.numberOfCells = [self](engine::ui::TableView*) {
    auto s = self();
    return s ? s->numberOfCellsInTableView() : 0L;
  };
  source.cellSize = [self](engine::ui::TableView*, long) {
    auto s = self();
    return s ? s->cellSizeForTable() : engine::Size{};
  };
  source.cellAtIndex = [self](engine::ui::TableView* t, long idx) {
    auto s = self();
    return s ? s->tableCellAtIndex(t, idx) : engine::ui::TableViewCell::create();
  };
  source.cellTouched = [self](engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (auto s = self()) s->tableCellTouched(cell->getIdx());
  };
  tbl_ = engine::ui::TableView::create(std::move(source), size);
  tbl_->setName("tbl");
  tbl_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  tbl_->setVerticalFillOrder(engine::ui::TableView::FillOrder::BOTTOM_UP);
  tbl_->setClippingEnabled(true);
  qv::ui::addToRelAp(tbl_, this, kvq::AP_CC, engine::Vec2{0.5f, 0.49f});
  tbl_->reloadData();
  // Five rows of 300 make a content height of 1500. restore() gets it with the table's size to fit
  // the kept offset to this list; without a result the list stays where reloadData() put it.
  const engine::Size content{size.width, cellh_ * static_cast<float>(allConfs_.size())};
  if (const auto kept = sMainScroll::restore(GlobalSwitch::getMem(kTableLastPos), size, content))
    tbl_->setContentOffset(*kept);
}

// Null when the cell has no entry, when there is no current player, or when the lookup finds no
// record.
std::shared_ptr<mGuanka> uiSelectLG::recordOf(long cell) const {
  const long entry = mChooserRows::entryOfCell(static_cast<long>(allConfs_.size()), cell);
  if (entry < 0 || !CurUser) return nullptr;
  return CurUser->getGuankaByItemid(allConfs_[static_cast<std::size_t>(entry)]->id());
}

engine::ui::TableViewCellPtr uiSelectLG::tableCellAtIndex(engine::ui::TableView*, long idx) {
  // A new cell is made for each request, so there are no old children to clear.
  auto cell = engine::ui::TableViewCell::create();
  cell->setContentSize({cellw_, cellh_});
  const long entry = mChooserRows::entryOfCell(static_cast<long>(allConfs_.size()), idx);
  if (entry < 0) return cell;
  const auto& row = allConfs_[static_cast<std::size_t>(entry)];
  cell->setName(row->ename());
  const auto record = recordOf(idx);
  // A missing record is drawn as locked; a tap on it then logs a warning instead of showing the
  // toast.
  const bool open = record && record->unlocked;
  auto picture = qv::ui::newSprite(open ? fmt::sprintf("lenggong/lg_%s", row->ename())
                                        : std::string("lenggong/lenggong_shangweijiesuo"));
  picture->setName(open ? "sprUnlocked" : "sprLocked");
  qv::ui::addToCenter(picture, cell.get());
  return cell;
}

void uiSelectLG::tableCellTouched(long idx) {
  const long entry = mChooserRows::entryOfCell(static_cast<long>(allConfs_.size()), idx);
  if (entry < 0) return;
  // The record is looked up again on each tap, so a mode unlocked after its cell was drawn opens
  // at once, even under the locked picture.
  const auto record = recordOf(idx);
  if (!record) {
    qv::log::warn("uiSelectLG - no level record", allConfs_[static_cast<std::size_t>(entry)]->id());
    return;
  }
  if (!record->unlocked) {
    // The row's own name stands in when the record has no conf.
    const std::string name =
        record->conf ? record->conf->cnName() : allConfs_[static_cast<std::size_t>(entry)]->cnName();
    Toast::makeText(fmt::sprintf("请先解锁%s", name));
    return;
  }
  // Saved before the callback, because the host may leave the scene inside it.
  const engine::Vec2 offset = tbl_->getContentOffset();
  GlobalSwitch::setMem(kTableLastPos, nlohmann::json{{"x", offset.x}, {"y", offset.y}});
  if (cb_) cb_(record);
}

void uiSelectLG::onQuit() {
  auto keep = getPtr();
  if (cbOnQuit_) cbOnQuit_();
  chooserFrame::leave(*this);
  // Comes after the quit callback and the leave, so an offset stored during either is dropped too.
  GlobalSwitch::setMem(kTableLastPos);
}
