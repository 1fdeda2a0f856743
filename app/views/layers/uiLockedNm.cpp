/*
 * Builds a dialog that tells the player what a level still needs before it opens, and pops it in.
 * afterCreate keeps the level row from the options, setupUiOnEnterDidFinish builds the nodes from
 * it once, and show animates the two panels, so show has an effect only after the build. The
 * player panel's height depends on the mode and is worked out first, because the column's size and
 * both panels' positions rest on it. The roof and title hang on the level panel and so have to be
 * built after it.
 */
#include "app/views/layers/uiLockedNm.h"

#include <algorithm>

#include "app/AppBase.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/mLockedLevel.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/plateOrnament.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"

QV_REGISTER_VIEW(uiLockedNm)

namespace {

constexpr engine::Color4B kBrown{0x68, 0x40, 0x2a, 255};

std::shared_ptr<engine::ui::RichText> rich(const std::string& markup, const std::string& name, float wrap = 0) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 24;
  style.wrapWidth = wrap;
  auto r = engine::ui::RichText::create(markup, style);
  r->setName(name);
  return r;
}

std::shared_ptr<engine::Label> label(const std::string& text, float size, float maxWidth = 0) {
  return qv::ui::newTTFLabel(
      {.text = text, .font = kvq::FONT_LANTY, .size = size, .color = kBrown, .maxwidth = maxWidth});
}

// The framed panel with a column of items, top to bottom, left-aligned.
engine::Node* panelWith(engine::Node* parent, float height, std::vector<engine::Node::Ptr> topToBottom,
                        const char* name) {
  auto panel = uifunc::cliplayer9("levelui/tankuang", {uiLockedNm::kPanelWidth, height}, "shallow");
  panel->setName(name);
  // The vector is a by-value copy, so turning it round leaves the caller's list in its own order.
  std::reverse(topToBottom.begin(), topToBottom.end());  // the column grows upward
  auto column = QVLayout::createWithItems(topToBottom, QVLayout::HorLft, 15);
  column->setName(std::string(name) + "Lines");
  qv::ui::addToCenter(column, panel.get());
  // The pointer returned owns nothing; it is good as long as the panel stays in its parent.
  return qv::ui::addTo(panel, parent, kvq::AP_CC);
}

}  // namespace

uiLockedNm::uiLockedNm() { defineClassMember("show", this, &uiLockedNm::show); }

void uiLockedNm::afterCreate() {
  QVView::afterCreate();
  // The dialog takes the window's size, from which the veil button's size and the column's
  // position are worked out later.
  updateSize(engine::Director::getInstance()->getWinSize());
  addComponent(components::Event::kName);
  // Each test guards the next one, as the options may be absent, not an object or without "conf".
  // If any fails, conf_ stays null, the build is skipped and show does nothing.
  if (initOptions_ && initOptions_->is_object() && initOptions_->contains("conf") &&
      (*initOptions_)["conf"].is_object())
    conf_ = std::make_shared<GuankaiosConf>((*initOptions_)["conf"]);
  if (!conf_) qv::log::error("uiLockedNm - no level row in the options");
}

void uiLockedNm::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  // built_ keeps a second entry into a scene from adding a second set of nodes.
  if (built_ || !conf_) return;
  built_ = true;
  buildBackdrop();
  const int mode = conf_->gamemode();
  const auto prev = jxUtils::guankaConf(conf_->prevMode());
  // A missing previous row is logged for mode 0 and for modes opened by score; for other modes it
  // passes without a message. In both cases the build goes on with an empty name.
  if (!prev && (mode == 0 || mLockedLevel::unlockedByScore(mode)))
    qv::log::error("uiLockedNm - the row names no previous level", mode);

  const float playerH = mLockedLevel::playerPanelHeight(mode);
  auto* column = buildColumn(playerH);
  buildLevelPanel(column, playerH);
  // The flag goes along with the name because an empty name alone could not tell a missing row
  // from a row without a name.
  buildPlayerPanel(column, playerH, prev ? prev->cnName() : "", prev != nullptr);
  buildRoofAndTitle();
  auto hint = uifunc::tipCloseHere();
  hint->setName("tipCloseHere");
  qv::ui::addToRelAp(hint, column, kvq::AP_TC, kvq::AP_BC, {0, -50});
}

// The veil: a tap anywhere outside the panels closes the dialog.
void uiLockedNm::buildBackdrop() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The callback asks for the dialog anew at each tap and does nothing if it gets none.
  auto veil = qv::ui::newButtonForSize(
      getContentSize(),
      [self = selfLocker(this)](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
        if (auto me = self()) me->onQuit();
      });
  veil->setName("veil");
  veil->setPressedActionEnabled(false);
  qv::ui::addToCenter(veil, this);
  qv::ui::addToCenter(qv::ui::newLayerColor(visible, uifunc::kReadingVeil), this);
}

// The column: the level panel on top, the player panel below, 20 apart.
engine::Node* uiLockedNm::buildColumn(float playerH) {
  const engine::Size size = getContentSize();
  auto column = engine::Node::create();
  column->setName("column");
  // With a player panel of 200 the column is 300 + 20 + 200 = 520 high. buildLevelPanel uses the
  // same gap of 20, so the two have to change together.
  column->setContentSize({kPanelWidth, kLevelHeight + 20 + playerH});
  column->setAnchorPoint(kvq::AP_CC);
  // The centre lies a little under the middle: at a height of 1000 it is at 470, 30 below it.
  column->setPosition({size.width / 2, size.height * 0.47f});
  addChild(column);
  // The holder has the size of the whole column, so it covers the gap between the panels too.
  auto holder = qv::ui::newButtonForSize(column->getContentSize());  // taps on the panels do nothing
  holder->setName("panelHolder");
  holder->setPressedActionEnabled(false);
  qv::ui::addToCenter(holder, column.get());
  // The parent keeps the node alive after the local shared pointer ends here.
  return column.get();
}

void uiLockedNm::buildLevelPanel(engine::Node* column, float playerH) {
  std::vector<engine::Node::Ptr> levelItems;
  int i = 0;
  // The names count from 1: levelLine1, levelLine2 and so on.
  for (const auto& line : mLockedLevel::levelLines(*conf_))
    levelItems.push_back(rich(line, "levelLine" + std::to_string(++i)));
  levelPanel_ = panelWith(column, kLevelHeight, levelItems, "levelPanel");
  // This is the panel's centre, measured from the column's bottom. With playerH at 200 it is 200 +
  // 20 + 150 = 370, so the top edge lies at 520, level with the top of the column.
  levelPanel_->setPosition({kPanelWidth / 2, playerH + 20 + kLevelHeight / 2});
}

// What the player still needs: the previous level, the points missing (for a
// level opened by score), and the stamp.
void uiLockedNm::buildPlayerPanel(engine::Node* column, float playerH, const std::string& prevName, bool hasPrev) {
  std::vector<engine::Node::Ptr> playerItems;
  // The text wraps at 570 - 60 = 510, which leaves 30 free on each side of a full line.
  auto intro = label(mLockedLevel::introLine(*conf_), 24, kPanelWidth - 60);
  intro->setName("lblIntro");
  playerItems.push_back(intro);
  playerItems.push_back(rich(mLockedLevel::conditionLine(*conf_, prevName), "lblCondition"));
  if (mLockedLevel::unlockedByScore(conf_->gamemode())) {
    // Stays empty when there is no previous level, no current user, no record or no normal score.
    // missingPoints is thus told that there is no score, which is not the same as a score of 0.
    std::optional<long long> saved;
    if (hasPrev && CurUser)
      if (auto record = CurUser->getGuankaByItemid(jxUtils::guankaItemIdByGamemode(conf_->prevMode())))
        if (auto s = record->score(kvq::GAMETYPE_NORMAL)) saved = s->curscore;
    playerItems.push_back(
        rich(mLockedLevel::missingLine(mLockedLevel::missingPoints(conf_->unlockscore(), saved)), "lblMissing"));
  }
  playerItems.push_back(rich(mLockedLevel::kLuckLine, "lblLuck"));
  auto stampBox = qv::ui::newScale9Sprite("levelui/yuanjiaokuang_1", {480, 90});
  stampBox->setName("stampBox");
  stampBox->setContentSize({480, 90});
  auto stamp = label(mLockedLevel::kStamp, 60);
  stamp->setName("lblStamp");
  qv::ui::addToCenter(stamp, stampBox.get());
  playerItems.push_back(stampBox);
  playerPanel_ = panelWith(column, playerH, playerItems, "playerPanel");
  // Half its own height puts the panel's lower edge on the column's bottom.
  playerPanel_->setPosition({kPanelWidth / 2, playerH / 2});
}

// The roof and the title over the level panel, the rock on its bottom edge.
void uiLockedNm::buildRoofAndTitle() {
  auto roofL = qv::ui::newSprite("levelui/wuding");
  auto roofMid = qv::ui::newScale9Sprite("levelui/wuding_2", {450, 0});
  auto roofR = qv::ui::newSprite("levelui/wuding");
  // The right end is the left end's picture, mirrored.
  roofR->setScaleX(-1);
  auto roof = QVLayout::createWithItems({roofL, roofMid, roofR}, QVLayout::VerBtm, 0);
  roof->setName("roof");
  // The eaves reach 20 past each side of the panel, never off the screen.
  const float roofWidth = roof->getContentSize().width;
  // The limit is 570 + 40 = 610: a roof 800 wide is scaled by 610 / 800 = 0.7625, and one of 610
  // or less keeps its size.
  if (roofWidth > kPanelWidth + 40) roof->setScale((kPanelWidth + 40) / roofWidth);
  qv::ui::addToRelAp(roof, levelPanel_, kvq::AP_BC, kvq::AP_TC);
  auto title = qv::ui::newScale9Sprite("levelui/biaoti", {360, 75});
  title->setName("titleBox");
  title->setContentSize({360, 75});
  // The title's centre is 40 above the panel's top edge. At a height of 75 it reaches from 2.5 to
  // 77.5 above that edge.
  qv::ui::addToRelAp(title, levelPanel_, kvq::AP_CC, kvq::AP_TC, {0, 40});
  auto palace = label(conf_->gongdian(), 30);
  palace->setName("lblGongdian");
  auto name = label(conf_->cnName(), 30);
  name->setName("lblCnName");
  auto row = QVLayout::createWithItems({palace, plateOrnament::dot(), name}, QVLayout::VerCen, 10);
  qv::ui::addToCenter(row, title.get());
  // The rings sit 25 in from each end of the 360 wide box, at x 25 and 335, and at half its height
  // of 75.
  for (float x : {25.f, 360.f - 25.f}) qv::ui::addTo(plateOrnament::ring(), title.get(), kvq::AP_CC, {x, 37.5f});
  auto rock = qv::ui::newSprite("levelui/shitou_2");
  qv::ui::addTo(rock, levelPanel_, kvq::AP_BC, {kPanelWidth - 90, 12});
}

void uiLockedNm::show() {
  // Both pointers are null until the build has run with a level row. A call before that is dropped
  // and not made up for later.
  if (!levelPanel_ || !playerPanel_) return;
  for (engine::Node* p : {levelPanel_, playerPanel_}) {
    p->setScale(0);
    // The level panel goes first and is done after 0.3 s; the player panel waits 0.1 s and is done
    // after 0.4 s.
    const float delay = p == playerPanel_ ? 0.1f : 0.f;
    p->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
  }
}

void uiLockedNm::onQuit() { removeFromParent(); }
