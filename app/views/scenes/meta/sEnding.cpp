/*
 * Shows the endings in a page view, where isEarned() decides the face of a cell and what a tap on
 * it does. draw() runs after the enter transition and builds the pages before the arrows, whose
 * state comes from pages_ and pageCount_. A tap on an earned cell goes through
 * displayUnlockedInfo() to the virtual onEarnedTapped(); a tap on another goes to
 * displayLockedInfo() and on to openCard(). Subclasses change the look through style() and the
 * other virtual methods, while paging and the card's animation are shared. Handlers that call the
 * screen lock a weak pointer first, so they do nothing once it is gone.
 */
#include "app/views/scenes/meta/sEnding.h"

#include <algorithm>
#include <vector>

#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mEndingGallery.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/imageButton.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiEndingInfo.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ui/PageView.h"

QV_REGISTER_VIEW(sEnding)

namespace {

constexpr float kGap = 20.f;
constexpr int kCardZ = 200;

std::shared_ptr<engine::Label> label(const std::string& text, float size, unsigned color) {
  return qv::ui::newTTFLabel(text, kvq::FONT_YUES, size, qv::color::c4b(color));
}

}  // namespace

// An ending counts as earned when the user owns an item with the ending's own id; without a
// current user nothing is earned.
bool sEnding::isEarned(const JiejuConf& row) { return CurUser && CurUser->getItemByItemId(row.id()) != nullptr; }

// The methods ask for the style when they need it and keep no copy, so one override reaches the
// cells, the title and the card.
sEnding::Style sEnding::style() const {
  return Style{.title = "异闻",
               .cellImage = "ends/end_cell_new",
               .cellSize = engine::Size{143, 143},
               .questionMark = "ends/question_mark_new",
               .cardColor = std::nullopt,
               .textColor = 0x68402A,
               .nameColor = 0xAF3634};
}

void sEnding::onEnterTransitionDidFinish() {
  BaseScene::onEnterTransitionDidFinish();
  draw();
}

// The shared pointer made here ends with the statement, so the caller only borrows the node and
// must not keep it; a card already destroyed gives nullptr.
engine::Node* sEnding::card() const { return card_.lock().get(); }

void sEnding::draw() {
  addPages();
  addTitle();
  addArrows();
  addWayBack();
  // The index is set before updateArrows() reads it, and both need the pages and the two arrows to
  // exist.
  pages_->setCurrentPageIndex(0);
  updateArrows();
}

void sEnding::addPages() {
  // The pages fill the scene, under everything else.
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  const auto rows = mEndingGallery::sortedRows();
  pageCount_ = mEndingGallery::pageCount(rows.size());
  auto pages = engine::ui::PageView::create();
  pages->setName("pages");
  pages->setContentSize(visible);
  pages->setTurnThreshold(0.3f);
  for (int p = 0; p < pageCount_; ++p) {
    auto page = engine::ui::Widget::create();
    // Names count from 1 while p counts from 0, so the first page is "page1".
    page->setName("page" + std::to_string(p + 1));
    page->setContentSize(visible);
    std::vector<engine::Node::Ptr> lines;
    // The positions are indexes into the sorted rows, not ending ids; cellLine() looks the rows up
    // by them.
    for (const auto& positions : mEndingGallery::pageRows(rows.size(), p)) lines.push_back(cellLine(rows, positions));
    auto grid = uifunc::stackDown(lines, kGap);
    grid->setName("grid");
    qv::ui::addToCenter(grid, page.get());
    pages->addPage(page);
  }
  // The cast relies on addTo() handing back the very node it was given.
  pages_ = static_cast<engine::ui::PageView*>(qv::ui::addTo(pages, this, kvq::AP_BL, origin));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // onPrevPage() and onNextPage() only start the scrolling; the arrows are brought up to date
  // here, when the page view reports an event.
  pages_->addPageEventListener([weak](engine::ui::PageView*, engine::ui::PageView::EventType) {
    if (auto self = std::dynamic_pointer_cast<sEnding>(weak.lock())) self->updateArrows();
  });
}

// Sets the cells side by side and gives the line their common size, which stackDown() needs to
// place it. Three cells 143 wide start at 0, 163 and 326; x ends at 489, and taking off the last
// gap leaves a width of 469. The positions must not be empty, or the width would be -20.
engine::Node::Ptr sEnding::cellLine(const std::vector<Row>& rows, const std::vector<std::size_t>& positions) {
  float x = 0, lineHeight = 0;
  auto line = qv::ui::newLayer({0, 0});
  for (std::size_t at : positions) {
    auto cell = makeCell(rows[at]);
    qv::ui::addTo(cell, line.get(), kvq::AP_BL, {x, 0});
    // The content size leaves the scale out, so the width as seen is the product of the two.
    x += cell->getContentSize().width * cell->getScaleX() + kGap;
    lineHeight = std::max(lineHeight, cell->getContentSize().height * cell->getScaleY());
  }
  line->setContentSize({x - kGap, lineHeight});
  return line;
}

void sEnding::addTitle() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  const engine::Vec2 topCentre{origin.x + visible.width / 2, origin.y + visible.height};
  const Style look = style();
  rankViewKit::addTitleUnderBanner(this, topCentre, look.title, 100, "imgTitle");
}

void sEnding::addArrows() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto prev = imageButton("prevpage", [weak] {
    if (auto self = std::dynamic_pointer_cast<sEnding>(weak.lock())) self->onPrevPage();
  });
  prev->setName("btnPrev");
  prev_ = qv::ui::addTo(prev, this, kvq::AP_CL, {origin.x, origin.y + visible.height / 2});
  auto next = imageButton("prevpage", [weak] {
    if (auto self = std::dynamic_pointer_cast<sEnding>(weak.lock())) self->onNextPage();
  });
  next->setName("btnNext");
  next->setScaleX(-1.f);  // the same image, mirrored
  next_ = qv::ui::addTo(next, this, kvq::AP_CL,
                        {origin.x + visible.width - next->getContentSize().width, origin.y + visible.height / 2});
  // A negative scale flips the picture about its anchor, and with the anchor at the left edge it
  // would land one width too far left. The anchor therefore moves to the centre and the position
  // by half a width: in a view 1000 wide from 0, a button of 80 goes from 920 to 960 and still
  // fills 920 to 1000.
  next_->setAnchorPoint(kvq::AP_CC);
  next_->setPosition({origin.x + visible.width - next->getContentSize().width / 2, origin.y + visible.height / 2});
}

void sEnding::addWayBack() {
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto back = rankViewKit::backButton([weak] {
    if (auto self = std::dynamic_pointer_cast<sEnding>(weak.lock())) self->onBack();
  });
  qv::ui::addTo(back, this, kvq::AP_BL, {origin.x + 30, origin.y + 30});
}

std::shared_ptr<engine::ui::Widget> sEnding::makeCell(const Row& row) {
  const Style look = style();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The handler shares ownership of the row and asks isEarned() at the tap, so an ending earned
  // after the cell was drawn opens its story although the cell still shows the question mark.
  auto onTap = [weak, row](engine::ui::Widget* sender, auto, const std::any&) {
    auto self = std::dynamic_pointer_cast<sEnding>(weak.lock());
    if (!self) return;
    if (isEarned(*row))
      self->displayUnlockedInfo(sender, row);
    else
      self->displayLockedInfo(sender, row);
  };
  std::shared_ptr<QVButton> cell;
  engine::Node* holder = nullptr;
  // With a cell size the button has fixed bounds and the scaled image inside it is the holder;
  // without one the image button is both cell and holder.
  if (look.cellSize) {
    cell = qv::ui::newButtonForSize(*look.cellSize, onTap);
    auto image = qv::ui::newSprite(look.cellImage);
    image->setName("cellImage");
    image->setScale(uifunc::getMinScale(*look.cellSize, image->getContentSize()));
    holder = qv::ui::addToCenter(image, cell.get());
  } else {
    cell = imageButton(look.cellImage, onTap);
    holder = cell.get();
  }
  cell->setName("cell_" + std::to_string(row->id()));
  engine::Node::Ptr face = isEarned(*row) ? earnedFace(*row) : qv::ui::newSprite(look.questionMark);
  // A face that earnedFace() has already named keeps its name, such as "thumb" in the older
  // gallery; the question mark gets its name here.
  if (!face->getName().size()) face->setName(isEarned(*row) ? "word" : "questionMark");
  // A child's scale is multiplied by its parent's. Under an image scaled to 0.5 a face of scale 1
  // is set to 2 and is seen at 1; directly on the cell no such correction is made.
  if (holder == cell.get()) {
    qv::ui::addToCenter(face, cell.get());
  } else {
    // Over the framed image, at the cell's own scale.
    face->setScale(face->getScale() / holder->getScale());
    qv::ui::addToCenter(face, holder);
  }
  return cell;
}

engine::Node::Ptr sEnding::earnedFace(const JiejuConf& row) const {
  auto word = label(row.word(), 100, 0x68402A);
  word->setName("word");
  return word;
}

engine::Node::Ptr sEnding::lockedCell() const {
  const Style look = style();
  auto image = qv::ui::newSprite(look.cellImage);
  if (look.cellSize) image->setScale(uifunc::getMinScale(*look.cellSize, image->getContentSize()));
  // The layer takes the size as seen after scaling, so that the card's column leaves the right
  // room for it. The question mark goes on the layer and not on the image, which would shrink or
  // enlarge it.
  const engine::Size size{image->getContentSize().width * image->getScaleX(),
                          image->getContentSize().height * image->getScaleY()};
  auto cell = qv::ui::newLayer(size);
  cell->setName("cardCell");
  qv::ui::addToCenter(image, cell.get());
  qv::ui::addToCenter(qv::ui::newSprite(look.questionMark), cell.get());
  return cell;
}

void sEnding::updateArrows() {
  // Nothing can be shown before addPages() has run; the arrows are used unchecked because draw()
  // adds them before the first call.
  if (!pages_) return;
  const auto shown = mEndingGallery::arrows(static_cast<int>(pages_->getCurrentPageIndex()), pageCount_);
  prev_->setVisible(shown.prevVisible);
  next_->setVisible(shown.nextVisible);
}

void sEnding::onPrevPage() {
  const long at = pages_->getCurrentPageIndex();
  const int to = mEndingGallery::prevPage(static_cast<int>(at));
  // A target equal to the current page means there is nowhere to go, and no scrolling starts.
  if (to != at) pages_->scrollToPage(to);
}

void sEnding::onNextPage() {
  const long at = pages_->getCurrentPageIndex();
  const int to = mEndingGallery::nextPage(static_cast<int>(at), pageCount_);
  if (to != at) pages_->scrollToPage(to);
}

void sEnding::onBack() { engine::Director::getInstance()->popScene(); }

// The fixed entry for callers; what happens for an earned ending is left to the virtual method
// behind it.
void sEnding::displayUnlockedInfo(engine::ui::Widget* cell, const Row& row) { onEarnedTapped(cell, row); }

void sEnding::onEarnedTapped(engine::ui::Widget* cell, const Row& row) {
  if (!cell || !row) return;
  // The cell stays disabled until the story reports "quit", so a second tap cannot open a second
  // story. The listener holds the cell weakly, as the cell may be gone by then.
  cell->setEnabled(false);
  auto story = QVView::make<uiEndingInfo>(row->data());
  story->setName("uiEndingInfo");
  std::weak_ptr<engine::Node> weakCell = cell->getPtr();
  story->addEventListener("quit", [weakCell](const qv::QvEvent&) {
    if (auto c = std::dynamic_pointer_cast<engine::ui::Widget>(weakCell.lock())) c->setEnabled(true);
  });
  story->setLocalZOrder(kCardZ);
  qv::ui::addToCenter(story, this);
}

void sEnding::displayLockedInfo(engine::ui::Widget* cell, const Row& row) {
  if (!cell || !row) return;
  // Returns before openCard() disables the cell, so the cell can be tapped again.
  if (!jxUtils::guankaConf(row->gamemode())) {
    qv::log::warn("sEnding - the ending's mode has no level row, no card", row->id(), row->gamemode());
    return;
  }
  const Style look = style();
  const auto lines = mEndingGallery::conditionLines(jxUtils::cnName(row->gamemode()), row->charname());
  std::vector<engine::Node::Ptr> column{lockedCell()};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The second line takes the name colour and the others the text colour; since names count from
    // 1, the coloured one is "lblCondition2".
    auto line = label(lines[i], 30, i == 1 ? look.nameColor : look.textColor);
    line->setName("lblCondition" + std::to_string(i + 1));
    column.push_back(line);
  }
  auto content = uifunc::stackDown(column, 10.f, true);
  content->setName("condition");
  openCard(cell, content);
}

// The card and its blocker are added to the running scene, over the gallery. The card passes
// through three states: while it grows taps are ignored, when it is open a tap closes it, and
// while it shrinks further taps are ignored.
void sEnding::openCard(engine::ui::Widget* cell, const engine::Node::Ptr& content) {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || !cell) return;
  cell->setEnabled(false);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const Style look = style();

  auto blocker = qv::ui::newFSButton();
  blocker->setName("cardBlocker");
  // One above the card, so that the blocker covers the card as well as the gallery until the
  // growing ends.
  blocker->setLocalZOrder(kCardZ + 1);
  qv::ui::addToCenter(blocker, scene);

  // The tap handler and the end of the growing share this number, and both run after openCard()
  // has returned, so it lives on the heap.
  auto opened = std::make_shared<int>(0);  // 0 growing, 1 open, 2 closing
  auto card = qv::ui::newFSButton([opened](engine::ui::Widget* sender, auto, const std::any&) {
    // Without this test a tap while the card grows or shrinks would start another closing sequence
    // over the running one.
    if (*opened != 1) return;
    *opened = 2;
    sender->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kCardTime, 0.f), engine::RemoveSelf::create()}));
  });
  card->setName("endingCard");
  engine::Node::Ptr ground;
  if (look.cardColor)
    ground = qv::ui::newLayerColor(visible, *look.cardColor);
  else
    ground = uifunc::shallowFilledSprite(visible);
  ground->setName("cardGround");
  qv::ui::addToCenter(ground, card.get());
  qv::ui::addToCenter(content, card.get());
  // The growing starts from nothing: the scale runs from 0 to 1 in kCardTime, 0.3 seconds.
  card->setScale(0.f);
  card->setLocalZOrder(kCardZ);
  qv::ui::addToCenter(card, scene);
  // The scene owns the card; the weak pointer runs out by itself when the card has removed itself.
  card_ = card;

  std::weak_ptr<engine::Node> weakCell = cell->getPtr();
  std::weak_ptr<engine::Node> weakBlocker = blocker;
  card->runAction(engine::Sequence::create(
      {engine::ScaleTo::create(kCardTime, 1.f), engine::CallFunc::create([opened, weakCell, weakBlocker] {
         *opened = 1;
         // Either node may have gone during the 0.3 seconds, so both are locked before use;
         // removing the blocker is what lets taps reach the card.
         if (auto c = std::dynamic_pointer_cast<engine::ui::Widget>(weakCell.lock())) c->setEnabled(true);
         if (auto b = weakBlocker.lock()) b->removeFromParent();
       })}));
}
