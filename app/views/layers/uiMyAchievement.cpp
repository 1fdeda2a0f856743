/*
 * Builds a panel of achievement cells in one pass when the view is created, over a full-screen
 * mask. The model's rows are read once in afterCreate(), cellOf() turns a row into a cell with a
 * heading and a framed column, and boardLine() makes the lines of that column. The cells stand on
 * one tall content layer inside a scroll view. Nothing is refreshed later, so new figures need a
 * new view. A touch on the mask ends in onQuit(), which removes the view.
 */
#include "app/views/layers/uiMyAchievement.h"

#include "app/configs/kvq.h"
#include "app/model/screens/mMyAchievement.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/plateOrnament.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

constexpr engine::Size kPanel{560, 900};
constexpr engine::Size kList{500, 740};
// A cell is 270 high and its frame 190, which leaves 80 above the frame for the mode's heading.
constexpr engine::Size kCell{500, 270};
constexpr engine::Size kFrame{470, 190};
constexpr engine::Size kLine{450, 35};

engine::Node::Ptr mirrored(engine::Node::Ptr node) {
  // A sprite flips its picture and keeps its scale; another kind of node has no such flag, so it
  // is mirrored through a negative x scale.
  if (auto* s = dynamic_cast<engine::Sprite*>(node.get()))
    s->setFlippedX(true);
  else
    node->setScaleX(-1.f);
  return node;
}

engine::Node::Ptr boardLine(const MyAchievementBoardLine& line) {
  // A line without a rankId still yields a node, of full width and zero height, so callers never
  // have to handle a null item.
  if (line.rankId.empty()) return qv::ui::newLayer({kLine.width, 0});  // an empty slot
  auto node = qv::ui::newLayer(kLine);
  node->setName("ndBoardLine");
  auto medal = qv::ui::newSprite(line.medal);
  medal->setName("sprMedal");
  medal->userObject() = line.medal;
  qv::ui::addToRelAp(medal, node.get(), kvq::AP_CL, kvq::AP_CL);
  auto rank = rankViewKit::label(line.rankText, 20, rankViewKit::kBrown);
  rank->setName("lblBest");
  qv::ui::addToRelAp(rank, node.get(), kvq::AP_CL, kvq::AP_CL, {35, 0});
  auto score = rankViewKit::label(line.scoreText, 20, rankViewKit::kBrown);
  score->setName("lblScore");
  // The score's left edge stands at 65 % of the line, 292.5 of 450, so scores line up whatever the
  // length of the rank text.
  qv::ui::addToRelAp(score, node.get(), kvq::AP_CL, engine::Vec2{0.65f, 0.5f});
  return node;
}

}  // namespace

std::shared_ptr<uiMyAchievement> uiMyAchievement::create() { return QVView::make<uiMyAchievement>(); }

void uiMyAchievement::afterCreate() {
  QVView::afterCreate();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  setContentSize(visible);
  auto mask = uifunc::createFullscreenMaskCB([this] { onQuit(); });
  mask->setName("mask");
  mask->setContentSize(visible);
  qv::ui::addToCenter(mask, this);

  auto panel = uifunc::cliplayer9("levelui/tankuang", kPanel, "shallow");
  panel->setName("panel");
  // Without this button a touch on the panel would fall through to the mask and close the view.
  qv::ui::addToCenter(qv::ui::newButtonForSize(kPanel), panel.get());  // swallows touches on the panel
  qv::ui::addToCenter(panel, this);

  auto title = qv::ui::newScale9Sprite("levelui/biaoti", {360, 75});
  title->setName("title");
  qv::ui::addToRelAp(title, panel.get(), kvq::AP_CC, kvq::AP_TC);
  auto caption = rankViewKit::label("我的成就", 40, rankViewKit::kBrown);
  caption->setName("lblTitle");
  qv::ui::addToCenter(caption, title.get());
  qv::ui::addToRelAp(plateOrnament::ring(), title.get(), kvq::AP_CL, kvq::AP_CL, {10, 0});
  qv::ui::addToRelAp(plateOrnament::ring(), title.get(), kvq::AP_CR, kvq::AP_CR, {-10, 0});

  auto nickname = rankViewKit::label(mMyAchievement::nicknameText(), 25, rankViewKit::kBrown);
  nickname->setName("lblNickname");
  // The title is centred on the panel's top edge, so 37.5 of its 75 hang inside; 50 down clears it
  // by 12.5.
  qv::ui::addToRelAp(nickname, panel.get(), kvq::AP_TC, kvq::AP_TC, {0, -50});

  const std::vector<MyAchievementRow> rows = mMyAchievement::rows();
  // The content is never shorter than the list. Two rows need 540 but get 740, so they start at
  // the top of the list; four rows get 1080 and scroll.
  const float height = std::max(kList.height, kCell.height * static_cast<float>(rows.size()));
  auto content = qv::ui::newLayer({kList.width, height});
  content->setName("content");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // y counts from the bottom, so the first cell's top is at the full height and later ones go
    // down by 270: with four rows 1080, 810, 540, 270.
    qv::ui::addTo(cellOf(rows[i]), content.get(), kvq::AP_TL, {0, height - kCell.height * static_cast<float>(i)});
  }
  qv::ui::ScrollOptions so;
  so.size = kList;
  so.ap = kvq::AP_TL;
  so.relap = kvq::AP_TL;
  auto list = qv::ui::wrapScrollView(content, so);
  list->setName("svRows");
  qv::ui::addToRelAp(list, panel.get(), kvq::AP_BC, kvq::AP_BC, {0, 50});
}

engine::Node::Ptr uiMyAchievement::cellOf(const MyAchievementRow& row) {
  auto cell = qv::ui::newLayer(kCell);
  cell->setName("cell");
  cell->setTag(row.gamemode);
  auto name = rankViewKit::label(row.cnName, 45, rankViewKit::kBrown);
  name->setName("lblName");
  auto titleLine = QVLayout::createWithItems(
      {qv::ui::newSprite("checkins/fengexian"), name, mirrored(qv::ui::newSprite("checkins/fengexian"))},
      QVLayout::VerCen, 20);
  qv::ui::addToRelAp(titleLine, cell.get(), kvq::AP_TC, kvq::AP_TC);

  auto frame = qv::ui::newScale9Sprite("levelui/biankuang", kFrame);
  frame->setName("frame");
  qv::ui::addToRelAp(frame, cell.get(), kvq::AP_BC, kvq::AP_BC);
  // A column grows upward: the gold line first, then the board lines from the last.
  std::vector<engine::Node::Ptr> items;
  auto gold = rankViewKit::label(row.goldText, 20, rankViewKit::kBrown);
  gold->setName("lblGold");
  items.push_back(gold);
  // Walking the lines backwards in a column that grows upward puts the first board line on top and
  // the gold line at the bottom.
  for (auto it = row.lines.rbegin(); it != row.lines.rend(); ++it) items.push_back(boardLine(*it));
  auto column = QVLayout::createWithItems(items, QVLayout::HorCen, 10);
  column->setName("lines");
  qv::ui::addToCenter(column, frame.get());
  return cell;
}

void uiMyAchievement::onQuit() {
  // Removal may drop the last owner while the mask's callback is still running on this view; the
  // extra pointer keeps it alive until the return.
  auto keep = getPtr();
  removeFromParent();
}
