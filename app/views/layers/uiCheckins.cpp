/*
 * Shows the check-in days as a scrolling list of cards and lets the player claim the reward of the
 * current day. afterCreate sets up the backdrop and contentLayer_ once and loads the reward table;
 * _setupUi fills the layer and runs again after a claim. The state of each day is worked out from
 * mCheckInRecord whenever a card is built, so the view keeps no copy of the progress. A claim goes
 * from the button through _checkin and a connection check to the record, and the reward follows
 * once the record has advanced.
 */
#include "app/views/layers/uiCheckins.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ui/BitmapLabel.h"
#include "engine/ui/RichText.h"

QV_REGISTER_VIEW(uiCheckins)

namespace {

using mCheckins::DayState;
using mCheckins::Reward;

constexpr engine::Size kPanel{565, 900};
constexpr engine::Size kCard{470, 145};
constexpr engine::Color4B kBrown{0x68, 0x40, 0x2a, 255};
constexpr engine::Color4B kBlue{0x34, 0xc3, 0xd3, 255};

std::shared_ptr<engine::Label> label(const std::string& text, float size, engine::Color4B color,
                                     const char* font = kvq::FONT_LANTY) {
  return qv::ui::newTTFLabel(text, font, size, color);
}

std::shared_ptr<engine::ui::RichText> rich(const std::string& text, const std::string& color, float size) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = size;
  return engine::ui::RichText::create(mCheckins::markup(text, color), style);
}

// A nine-slice image at exactly the size.
engine::Node::Ptr framed(const std::string& image, engine::Size size) {
  auto node = qv::ui::newScale9Sprite(image, size);
  node->setContentSize(size);
  return node;
}

// The image scaled down, never up, to fit within the box (the art is drawn
// larger than some of the places it takes here).
engine::Node::Ptr fitted(const std::string& image, engine::Size box) {
  auto node = qv::ui::newSprite(image);
  const engine::Size s = node->getContentSize();
  // An 88 x 44 image in a 44 x 44 box gets min(1, 0.5, 1) = 0.5. The size test avoids a division
  // by zero for an image without an area.
  if (s.width > 0 && s.height > 0) node->setScale(std::min({1.f, box.width / s.width, box.height / s.height}));
  return node;
}

// A column of the nodes, the first on top, aligned as `kind` says.
engine::Node::Ptr column(std::vector<engine::Node::Ptr> topToBottom, std::string_view kind, float gap) {
  // Reversed because the layout is given the bottom item first. The vector is a by-value copy, so
  // the caller's order is untouched.
  std::reverse(topToBottom.begin(), topToBottom.end());
  return QVLayout::createWithItems(topToBottom, kind, gap);
}

}  // namespace

std::shared_ptr<uiCheckins> uiCheckins::create() { return QVView::make<uiCheckins>(); }

void uiCheckins::afterCreate() {
  QVView::afterCreate();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  updateSize(visible);
  setName("uiCheckins");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<uiCheckins>(weak.lock()); };

  auto dim = qv::ui::newLayerColor(visible, uifunc::kReadingVeil);
  dim->setName("dim");
  qv::ui::addToCenter(dim, this);
  auto catcher = qv::ui::newButtonForSize(
      visible, [self](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
        if (auto s = self()) s->_dismiss(0);
      });
  catcher->setName("dimCatcher");
  catcher->setPressedActionEnabled(false);
  // The catcher belongs to the dim layer, which is added before contentLayer_ and so lies beneath
  // the panel.
  qv::ui::addToCenter(catcher, dim.get());

  // This layer outlives the rebuilds: _setupUi replaces its children, while the opening animation
  // scales the layer itself and therefore runs once per dialog.
  contentLayer_ = engine::Node::create();
  contentLayer_->setName("contentLayer");
  contentLayer_->setContentSize(visible);
  qv::ui::addToCenter(contentLayer_, this);

  // Has to come before the first report(), which does nothing when the plugin is not attached.
  addComponent(pluginUM::kName);
  report("show");
  rewardItems_ = mCheckins::rewardItems();
  if (rewardItems_.empty()) qv::log::error("uiCheckins - the check-in reward table has no day");
  _setupUi();

  contentLayer_->setScale(0);
  contentLayer_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
}

void uiCheckins::report(const std::string& which) {
  if (auto* um = component<pluginUM>(pluginUM::kName)) um->umOnCheckin(which);
}

// Reads the record at each call, so the cards built after a claim already show the new progress.
DayState uiCheckins::_checkinState(int k) const {
  const auto& record = mCheckInRecord::getInstance();
  return mCheckins::checkinState(k, record.progressIndex(), record.canCheckInToday());
}

void uiCheckins::_setupUi() {
  std::optional<engine::Vec2> kept;
  // The scroll position must be saved before the old list is thrown away. On the first build there
  // is no list and kept stays empty, which tells buildDays to choose the position itself.
  if (sv_) kept = sv_->getInnerContainerPosition();
  contentLayer_->removeAllChildren();
  // The member shares ownership of the list; without the reset the detached one would stay alive
  // and a later rebuild could take its position from it.
  sv_.reset();

  auto* panel = buildPanel();
  buildTitle(panel);
  buildDecorations(panel);

  // A finished or broken streak starts again before any day is judged.
  mCheckInRecord::getInstance().refreshStatus();
  // An empty reward table still gives a panel with title and decorations, just no days.
  if (rewardItems_.empty()) return;
  buildDays(panel, kept);
}

// The panel, and the hint under it.
engine::Node* uiCheckins::buildPanel() {
  auto panel = uifunc::cliplayer9("levelui/tankuang", kPanel, "shallow");
  panel->setName("panel");
  panel->setContentSize(kPanel);
  QVButton::extend(panel);  // taps on the panel never close the dialog
  qv::ui::addToCenter(panel, contentLayer_.get());

  auto hint = rich("断签将重新开始哦", "FFFCDE", 30);
  hint->setName("hint");
  // Hung on contentLayer_, not on the panel, but placed relative to it: the top of the hint lies
  // 20 below the panel's bottom edge.
  qv::ui::addToRelNode(hint, contentLayer_.get(), kvq::AP_TC, panel.get(), kvq::AP_BC, {0, -20});

  return panel.get();
}

void uiCheckins::buildTitle(engine::Node* panel) {
  auto plate = framed("levelui/biaoti", {360, 75});
  plate->setName("titlePlate");
  // On the 360 x 75 plate the two ornaments sit 30 in from either end, and 37.5 is half its
  // height.
  for (float x : {30.f, 330.f})
    qv::ui::addTo(fitted("levelui/quanquan", {44, 44}), plate.get(), kvq::AP_CC, {x, 37.5f});
  auto title = label("七日签到", 45, kBrown, kvq::FONT_SYSONG);
  title->setName("title");
  qv::ui::addToCenter(title, plate.get());
  // The plate's centre lies on the panel's top edge, so half of it, 37.5, stands out above.
  qv::ui::addToRelAp(plate, panel, kvq::AP_CC, kvq::AP_TC);
}

// The pond at the foot, the fish and the bubbles.
void uiCheckins::buildDecorations(engine::Node* panel) {
  qv::ui::addToRelAp(qv::ui::newSprite("checkins/dibudeshui"), panel, kvq::AP_BC, kvq::AP_BC, {0, 6});
  auto fish = qv::ui::newSprite("checkins/yu");
  fish->setRotation(180);
  qv::ui::addToRelAp(fish, panel, kvq::AP_CC, engine::Vec2{0, 1}, {30, -45});
  qv::ui::addToRelAp(fitted("checkins/shangfangdepaopao", {40, 40}), panel, kvq::AP_CC, engine::Vec2{0, 1}, {38, 5});
  qv::ui::addToRelAp(qv::ui::newSprite("checkins/yu"), panel, kvq::AP_CC, engine::Vec2{1, 0}, {-60, 70});
}

// The days in a scrolling column, where the list was before a rebuild, else
// where the streak stands.
void uiCheckins::buildDays(engine::Node* panel, std::optional<engine::Vec2> kept) {
  std::vector<engine::Node::Ptr> cells;
  // Days count from 1 while rewardItems_ counts from 0; _createCell does the conversion.
  for (int k = 1; k <= static_cast<int>(rewardItems_.size()); ++k) cells.push_back(_createCell(k));
  auto days = column(cells, QVLayout::HorCen, 60);
  days->setName("days");
  qv::ui::ScrollOptions options;
  options.dir = "ver";
  // The visible part of the list is 900 * 0.85 = 765 high; the rest of the panel stays free for
  // the title and the decorations.
  options.size = engine::Size{kPanel.width, kPanel.height * 0.85f};
  sv_ = qv::ui::wrapScrollView(days, options);
  sv_->setName("sv");
  sv_->setScrollBarEnabled(false);
  qv::ui::addToCenter(sv_, panel);
  // After a claim the list stays where the player had scrolled it. A first build opens at a
  // position derived from the progress.
  if (kept)
    sv_->setInnerContainerPosition(*kept);
  else
    sv_->jumpToPercentVertical(mCheckins::openingPercent(mCheckInRecord::getInstance().progressIndex()));
}

engine::Node::Ptr uiCheckins::_createCell(int k) {
  const DayState state = _checkinState(k);
  // Day 7 reads index 6. at() throws for a day outside the table instead of reading past its end.
  const Reward& reward = rewardItems_.at(static_cast<std::size_t>(k - 1));
  engine::Node::Ptr card;
  if (state == DayState::sChecked)
    card = createCheckedCard(k);
  else if (state == DayState::sToday)
    card = createTodayCard(reward);
  else
    card = createLaterCard(reward);
  auto cell = QVLayout::createWithItems({card, createHeading(k, state == DayState::sToday)}, QVLayout::HorCen, 15);
  cell->setName(fmt::format("day{}", k));
  return cell;
}

// The heading: separator, day label, mirrored separator; the caption on the left one.
engine::Node::Ptr uiCheckins::createHeading(int k, bool today) {
  const engine::Color4B tone = today ? kBlue : kBrown;
  const std::string separator = today ? "checkins/fengexian_lan" : "checkins/fengexian";
  auto left = framed(separator, {140, 4});
  auto right = framed(separator, {140, 4});
  // Mirrored, so that one image gives both sides of the heading.
  right->setScaleX(-1);
  auto caption = label("连续签到", 20, tone);
  caption->setName("caption");
  qv::ui::addToRelAp(caption, left.get(), kvq::AP_BC, kvq::AP_TC, {0, 6});
  auto dayLabel = label(mCheckins::dayLabel(k), 45, tone);
  dayLabel->setName("dayLabel");
  auto heading = QVLayout::createWithItems({left, dayLabel, right}, QVLayout::VerCen, 20);
  heading->setName("heading");
  return heading;
}

// A claimed day: its fortune.
engine::Node::Ptr uiCheckins::createCheckedCard(int k) {
  auto card = framed("levelui/btn_2", kCard);
  card->setName("card_sChecked");
  const auto fortune = mCheckins::fortuneOf(mCheckInRecord::getInstance(), k);
  auto headline = label(fortune.shortdesc, 28, kBrown);
  headline->setName("shortdesc");
  qv::ui::addToRelAp(headline, card.get(), kvq::AP_TC, kvq::AP_TC, {0, -14});
  // A fortune without lines leaves just the headline on the card.
  if (!fortune.lines.empty()) {
    std::vector<engine::Node::Ptr> lines;
    for (const auto& line : fortune.lines) {
      auto l = label(line, 22, kBrown);
      l->setName("verse");
      lines.push_back(l);
    }
    auto verse = column(lines, QVLayout::HorLft, 10);
    verse->setName("longdesc");
    qv::ui::addToRelAp(verse, card.get(), kvq::AP_BC, kvq::AP_BC, {0, 14});
  }
  return card;
}

// Today: the reward, the two lines and the pulsing claim mark, all one button.
engine::Node::Ptr uiCheckins::createTodayCard(const Reward& reward) {
  // Sent whenever this card is built, so a rebuild that still finds the day claimable reports it
  // again.
  report("today_ready");
  // Reward, text and claim mark share this node, which becomes the content of one button; a tap on
  // any of them claims.
  auto content = engine::Node::create();
  content->setContentSize(kCard);
  content->setAnchorPoint(kvq::AP_CC);
  qv::ui::addToRelAp(_createRewardInfoUi(reward), content.get(), kvq::AP_CC, engine::Vec2{0.17f, 0.5f});
  auto lines =
      column({rich("吉时已到小礼奉上", "000000", 22), rich("点击抽取今日签文", "000000", 22)}, QVLayout::HorLft, 10);
  lines->setName("todayLines");
  qv::ui::addToRelAp(lines, content.get(), kvq::AP_CL, engine::Vec2{0.33f, 0.5f});
  // The pulse runs on a wrapper because fitted() may have scaled the image down. ScaleTo sets an
  // absolute scale, so running it on the image itself would overwrite that fit.
  auto claim = engine::Node::create();
  claim->setName("lijilingqu");
  claim->setContentSize({120, 60});
  qv::ui::addToCenter(fitted("checkins/lijilingqu", {120, 60}), claim.get());
  qv::ui::addToRelAp(claim, content.get(), kvq::AP_CR, kvq::AP_CR, {-8, 0});
  claim->runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.f)})));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto button = uifunc::btn2(
      [weak](engine::ui::Widget* b, engine::ui::Widget::TouchEventType type, const std::any& userdata) {
        auto self = std::dynamic_pointer_cast<uiCheckins>(weak.lock());
        // The reward travels as the button's user data. The pointer form of any_cast gives null
        // for another type instead of throwing, and the tap is then ignored.
        if (const auto* r = std::any_cast<Reward>(&userdata); self && r) self->_checkin(b, type, *r);
      },
      reward, content, kCard);
  button->setName("todayButton");
  // A plain node around the button, so that the glow can be its sibling and lie behind it.
  auto card = engine::Node::create();
  card->setName("card_sToday");
  card->setContentSize(kCard);
  card->setAnchorPoint(kvq::AP_CC);
  // 470 + 60 = 530 wide, so the glow reaches 30 beyond the card on both sides; it also hangs 20
  // below it.
  auto glow = framed("checkins/dangtian", {kCard.width + 60, 74});
  glow->setName("dangtian");
  qv::ui::addToRelAp(glow, card.get(), kvq::AP_BC, kvq::AP_BC, {0, -20});
  // Below the button's default order of 0, so the glow is drawn first.
  glow->setLocalZOrder(-1);
  qv::ui::addToCenter(button, card.get());
  return card;
}

// A later day: the reward, and that its time has not come.
engine::Node::Ptr uiCheckins::createLaterCard(const Reward& reward) {
  auto card = framed("levelui/btn_1", kCard);
  card->setName("card_sTillTomorrow");
  qv::ui::addToRelAp(_createRewardInfoUi(reward), card.get(), kvq::AP_CC, engine::Vec2{0.17f, 0.5f});
  auto wait = rich("吉时未到", mCheckins::kBrown, 22);
  wait->setName("notYet");
  qv::ui::addToRelAp(wait, card.get(), kvq::AP_CL, kvq::AP_CC);
  return card;
}

// Serves the card of today and the cards of later days. Gold is drawn as a group of three images,
// two below and one above: 32 and 88 lie evenly around 60, the middle of the 120 wide box. Other
// items show the icon from their row.
engine::Node::Ptr uiCheckins::_createRewardInfoUi(const Reward& reward) {
  engine::Node::Ptr display;
  if (mCheckins::isGold(reward.itemid)) {
    display = engine::Node::create();
    display->setContentSize({120, 90});
    qv::ui::addTo(qv::ui::newSprite("levelui/yuanbao_big"), display.get(), kvq::AP_CC, {32, 25});
    qv::ui::addTo(qv::ui::newSprite("levelui/yuanbao_big"), display.get(), kvq::AP_CC, {88, 25});
    qv::ui::addTo(qv::ui::newSprite("levelui/yuanbao_big"), display.get(), kvq::AP_CC, {60, 62});
  } else {
    const auto row = busfunc::getItemConfByItemid(reward.itemid);
    // A missing row and a row with an empty icon end in the same fallback.
    std::string icon = row ? row->text("icon") : std::string();
    if (icon.empty()) {
      // Shown as the labelled square of the item id.
      qv::log::error("uiCheckins - a day's reward item has no icon", reward.itemid);
      icon = std::to_string(reward.itemid);
    }
    display = qv::ui::newSprite(icon);
  }
  display->setName("reward");
  display->setAnchorPoint(kvq::AP_CC);
  if (mCheckins::showsCount(reward.num)) {
    auto count = engine::ui::BitmapLabel::create(std::to_string(reward.num), "fonts/myFont.fnt");
    count->setName("count");
    qv::ui::addToRelAp(count, display.get(), kvq::AP_CC, kvq::AP_BR);
  }
  return display;
}

// Gives the day's reward in two stages. A day already claimed is turned away with a toast before
// the connection is looked at; the claim itself happens in the callback of the connection check.
void uiCheckins::_checkin(engine::ui::Widget*, engine::ui::Widget::TouchEventType, const Reward& reward) {
  auto& record = mCheckInRecord::getInstance();
  if (record.hasCheckedInToday()) {
    TOAST(mCheckins::kAlreadyToday);
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The reward is captured by value and the view weakly, so the callback works even if the dialog
  // has closed in the meantime: the claim is still recorded and paid, and just the report and the
  // rebuild are left out.
  uifunc::checkInternetConn(mCheckins::kNeedsNetwork, [weak, reward] {
    auto self = std::dynamic_pointer_cast<uiCheckins>(weak.lock());
    auto& record = mCheckInRecord::getInstance();
    const int before = record.progressIndex();
    record.checkin();
    // The progress must have grown by exactly one before anything is given. From 2 it has to
    // become 3; if checkin() leaves it at 2, the reward is withheld and the failure logged.
    if (record.progressIndex() != before + 1) {
      qv::log::error("uiCheckins - the check-in was not recorded, no reward given", reward.itemid, reward.num);
      return;
    }
    // Read after the check-in, so the number is that of the day just claimed, "day3" in the
    // example above.
    if (self) self->report(fmt::format("day{}", record.progressIndex()));
    uifunc::toastItem(reward.itemid, reward.num);
    Request::accquireItems(nlohmann::json::array({{{"itemid", reward.itemid}, {"num", reward.num}}}));
    // Comes last, so that the cards are rebuilt from the advanced record and the claim button is
    // not left standing as it was.
    if (self) self->_setupUi();
  });
}

// Waits for the delay, shrinks the content in 0.2 s and then removes the whole view, backdrop
// included. closing_ makes further taps on the backdrop harmless while this runs.
void uiCheckins::_dismiss(float delay) {
  if (closing_) return;
  closing_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  contentLayer_->runAction(engine::Sequence::create(
      {engine::DelayTime::create(delay), engine::ScaleTo::create(0.2f, 0.f), engine::CallFunc::create([weak] {
         if (auto self = weak.lock()) self->removeFromParent();
       })}));
}
