/*
 * Builds the achievements screen when the enter transition has finished and swaps the description
 * under the wall on a tap. draw() makes the holder first, because the panel, the title, the back
 * button and later the description are placed against it; the scrolling wall hangs on the scene
 * itself. The model supplies the icons, the achieved state and the text, and the code here only
 * lays them out. holder_ and block_ are plain pointers to nodes owned by the scene tree.
 */
#include "app/views/scenes/meta/sAchievements.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/screens/mAchievementsWall.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/imageButton.h"
#include "app/views/controls/nineSliceAt.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/scenes/meta/enterMainScene.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ui/ScrollView.h"

QV_REGISTER_VIEW(sAchievements)

namespace {
constexpr unsigned kAchievedColor = 0xBD2700;
constexpr int kCols = 3;
constexpr float kPad = 10.f;
}  // namespace

void sAchievements::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  draw();
}

void sAchievements::draw() {
  // The description hangs under the holder and goes away with it, so both pointers are cleared
  // together; a kept block_ would dangle at the next tap.
  if (holder_) holder_->removeFromParent();
  holder_ = nullptr;
  block_ = nullptr;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  const engine::Size size{visible.width * 0.8f, visible.height * 0.9f};
  auto holder = qv::ui::newLayer(size);
  holder->setName("holder");
  qv::ui::addTo(holder, this, kvq::AP_CC, {origin.x + visible.width / 2, origin.y + visible.height / 2});
  holder_ = holder.get();
  addPanel(size);

  // The title in the palace's brush, small enough to stay above the wall
  // (at 130 points it stood on the first row of medals).
  auto title = rankViewKit::label("功成名就", 90.f, rankViewKit::kBrown, 0, kvq::FONT_YUES);
  title->setName("lblTitle");
  qv::ui::addToRelAp(title, holder_, kvq::AP_TC, engine::Vec2{0.5f, 1.f}, {0, -30});

  const auto icons = mAchievementsWall::icons();
  if (icons.empty()) {
    // The table always has icons; a wall without any shows nothing but its way back.
    qv::log::error("sAchievements - no achievement with an icon");
  } else {
    addWall(icons, size.width);
  }

  auto back = rankViewKit::backButton([this] { onBack(); });
  qv::ui::addToRelAp(back, holder_, kvq::AP_BL, engine::Vec2{0, 0}, {30, 30});
}

void sAchievements::addPanel(engine::Size size) {
  // One stretched picture (no clipping): the wall stands on the palace's
  // framed paper like the other boards, not in a thin red line.
  auto panel = nineSliceAt("levelui/tankuang", size);
  panel->setName("panel");
  qv::ui::addToCenter(panel, holder_);
  // The negative order keeps the paper behind the title and the back button, whatever the order in
  // which they are added.
  panel->setLocalZOrder(-1);
}

void sAchievements::addWall(const std::vector<mAchievementsWall::Icon>& icons, float width) {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  std::vector<std::shared_ptr<engine::ui::Widget>> buttons;
  engine::Size cell{0, 0};
  for (const auto& icon : icons) {
    // The handler holds its own share of the row, so the row lives as long as the button can be
    // tapped.
    auto row = icon.row;
    auto button = imageButton(icon.image, [this, row] { onAchievementClicked(row); });
    button->setName("cj_" + std::to_string(row->id()));
    button->setBright(icon.achieved);
    // An icon not yet achieved is greyed but keeps its handler, since a tap on it is what shows
    // the progress.
    if (!icon.achieved) button->setColor({128, 128, 128});
    // One cell size serves the whole grid, the largest width and the largest height taken apart:
    // images of 100x120 and 140x90 give a cell of 160x140 with the padding on both sides.
    cell.width = std::max(cell.width, button->getContentSize().width + 2 * kPad);
    cell.height = std::max(cell.height, button->getContentSize().height + 2 * kPad);
    buttons.push_back(button);
  }
  // Rounds up, so a last row that is not full still counts: 7 buttons give (7 + 2) / 3 = 3 rows.
  const int rows = static_cast<int>((buttons.size() + kCols - 1) / kCols);
  const engine::Size area{width, visible.height * 0.65f};
  const engine::Size grid{cell.width * kCols, cell.height * static_cast<float>(rows)};
  auto scroll = engine::ui::ScrollView::create();
  scroll->setName("scroll");
  scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  scroll->setContentSize(area);
  scroll->setClippingEnabled(true);
  // The content is at least as high as the visible area and grows past it only when the grid is
  // taller.
  scroll->setInnerContainerSize({area.width, std::max(area.height, grid.height)});
  const float left = (area.width - grid.width) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // With cells of 160x140 and 3 rows the grid is 420 high; button 4 gets row 1, column 1, and
    // its centre lies at left + 240, 420 - 210 = 210.
    const int r = static_cast<int>(i) / kCols, c = static_cast<int>(i) % kCols;
    // Row by row from the top of the grid, which rests on the bottom of the content.
    qv::ui::addTo(buttons[i], scroll->getInnerContainer(), kvq::AP_CC,
                  {left + cell.width * (static_cast<float>(c) + 0.5f),
                   grid.height - cell.height * (static_cast<float>(r) + 0.5f)});
  }
  qv::ui::addTo(scroll, this, kvq::AP_BC, {origin.x + visible.width / 2, origin.y + visible.height * 0.19f});
  // Comes after the content has its size and its buttons, so the wall opens on the first row.
  scroll->jumpToTop();
}

void sAchievements::onAchievementClicked(const std::shared_ptr<const ChengjiuConf>& row) {
  // The former description goes first, so two texts never lie over each other.
  if (block_) block_->removeFromParent();
  block_ = nullptr;
  // The state is asked again at the tap and not taken from the moment the wall was drawn.
  const bool achieved = mAchievementsWall::isAchieved(*row);
  const auto block = mAchievementsWall::describe(*row, achieved, mAchievementsWall::progressOf(*row));
  const unsigned color = achieved ? kAchievedColor : 0x000000;
  std::vector<engine::Node::Ptr> labels;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    // The first line is the heading at 40 points, the rest follow at 30.
    auto label = rankViewKit::label(block.lines[i], i == 0 ? 40.f : 30.f, color, 2);
    label->setName("lblLine" + std::to_string(i + 1));
    labels.push_back(label);
  }
  auto column = uifunc::stackDown(labels, 2.f);
  column->setName("descBlock");
  qv::ui::addToRelAp(column, holder_, kvq::AP_BL, engine::Vec2{0, 0}, {150, 20});
  block_ = column.get();
}

void sAchievements::onBack() { enterMainScene(getApp(), "sAchievements"); }
