/*
 * Builds and runs the dialog that stands between choosing a level and starting its normal game.
 * afterCreate reads the options and looks up the level row and the player's record;
 * setupUiOnEnterDidFinish then builds both panels from them, and show animates what was built. A
 * missing row or record leaves texts blank or lines out instead of stopping the build. The panels
 * and ornaments are kept as raw pointers to nodes in the dialog's own tree. The flags closing_ and
 * started_ make closing and starting happen once.
 */
#include "app/views/layers/uiBeforePlayNm.h"

#include <fmt/format.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/beforePlayLines.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/uiProgress.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/plateOrnament.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/plugins/pluginEvent.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/ui/RichText.h"

namespace {
constexpr float kWidth = 570;

std::string piece(const std::string& text, const char* color = "#68402a") {
  return fmt::format("<div fontColor={}>{}</div>", color, text);
}
// A wrap of 0, the default, is passed on as the style's wrap width; the unlock lines pass the
// panel's inner width instead.
std::shared_ptr<engine::ui::RichText> rich(const std::string& markup, float wrap = 0) {
  engine::ui::RichText::Style style;
  style.font = kvq::FONT_LANTY;
  style.fontSize = 24;
  style.wrapWidth = wrap;
  return engine::ui::RichText::create(markup, style);
}
// Empty text becomes a single space, so the label is still created with some text when a row has
// none. A wrap of 0 means no maximum width.
std::shared_ptr<engine::Label> label(const std::string& text, float size = 24,
                                     engine::Color4B color = qv::color::c4b(0x68402a), float wrap = 0) {
  return qv::ui::newTTFLabel({.text = text.empty() ? " " : text,
                              .font = kvq::FONT_LANTY,
                              .size = size,
                              .color = color,
                              .maxwidth = wrap > 0 ? std::optional<float>(wrap) : std::nullopt});
}
// Zero and negative ranks show as "...", so -1 can stand for a rank not known yet.
std::string rankMarkup(long long rank) {
  return piece("后宫排名：") + piece(rank > 0 ? std::to_string(rank) : "...", "#007266");
}
}  // namespace

std::shared_ptr<uiBeforePlayNm> uiBeforePlayNm::create(const nlohmann::json& options) {
  return QVView::create<uiBeforePlayNm>(nullptr, std::nullopt, options);
}

void uiBeforePlayNm::afterCreate() {
  QVView::afterCreate();
  // The size must be set here, because the build reads it back through getContentSize.
  updateSize(engine::Director::getInstance()->getWinSize());
  // Both components are added before the build, which fetches them by type for the intro sound and
  // the rank event.
  addComponent(pluginEvent::kName);
  addComponent(pluginAudio::kName);
  const nlohmann::json options = initOptions_.value_or(nlohmann::json::object());
  // A missing or non-integer gamemode leaves gamemode_ at -1; the row looked up with it may then
  // be null, which the build allows for.
  const nlohmann::json conf = options.value("conf", nlohmann::json::object());
  if (conf.is_object() && conf.contains("gamemode") && conf["gamemode"].is_number_integer())
    gamemode_ = conf["gamemode"].get<int>();
  inGuide_ = options.value("isInGuide", false);
  row_ = jxUtils::guankaConf(gamemode_);
  if (!row_) qv::log::error("uiBeforePlayNm - no level row", conf);
  if (row_ && CurUser) guanka_ = CurUser->getGuankaByItemid(row_->id());
}

void uiBeforePlayNm::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size size = getContentSize();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The button is a child of the dialog, so its callback holds only a weak pointer; a strong one
  // would keep the dialog alive through its own child.
  auto closer = qv::ui::newFSButton([weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiBeforePlayNm>(weak.lock())) self->onClose();
  });
  closer->setName("bgButton");
  qv::ui::addTo(closer, this);
  auto bg = qv::ui::newLayerColor(size, engine::Color4B{0, 0, 0, 180});
  bg->setName("bg");
  qv::ui::addTo(bg, this);

  auto top = buildTop();
  auto bottom = buildBottom();
  // The two panels and the gap of 20 are laid out as one block centred at 47% of the height. With
  // a height of 1000 and panels of 200 and 400, the block is 620 high around 470, from 780 down to
  // 160; the panels' centres are at 680 and 360, which leaves 580 to 560 free between them.
  const float stackHeight = top->getContentSize().height + 20 + bottom->getContentSize().height;
  const engine::Vec2 mid{size.width / 2, size.height * 0.47f};
  const float stackTop = mid.y + stackHeight / 2, stackBottom = mid.y - stackHeight / 2;
  // This button covers the whole block, including the gap, and is added after the closing button,
  // so that a tap there does not close the dialog.
  auto holder = qv::ui::newButtonForSize({kWidth, stackHeight});
  holder->setName("panelHolder");
  qv::ui::addTo(holder, this, kvq::AP_CC, mid);
  topPanel_ = qv::ui::addTo(top, this, kvq::AP_CC, {mid.x, stackTop - top->getContentSize().height / 2});
  bottomPanel_ = qv::ui::addTo(bottom, this, kvq::AP_CC, {mid.x, stackBottom + bottom->getContentSize().height / 2});

  auto tip = uifunc::tipCloseHere();
  tip->setName("tipCloseHere");
  qv::ui::addTo(tip, this, kvq::AP_TC, {mid.x, stackBottom - 50});
  // The fan hangs upside down on the block's lower edge, at three quarters of its width: 142.5
  // right of the middle. show takes this rotation of 180 as its resting angle.
  auto fan = qv::ui::newSprite("levelui/shanzi");
  fan->setRotation(180);
  fan->setName("bottomFan");
  bottomFan_ = qv::ui::addTo(fan, this, kvq::AP_CC, {mid.x - kWidth / 2 + kWidth * 0.75f, stackBottom});

  // The character's intro is played only outside the guide. Effects still sounding are stopped
  // first so that they do not overlap it.
  if (!inGuide_ && row_) {
    if (auto* audio = component<pluginAudio>()) {
      audio->stopAllEffects();
      audio->playEffect("intro_" + row_->ename());
    }
  }
}

engine::Node::Ptr uiBeforePlayNm::buildTop() {
  // The lines are split first because the panel's height is computed from their number.
  const auto pieces = beforePlayLines::unlockLines(row_ ? row_->charUnlockedDesc() : "");
  const float height = beforePlayLines::topPanelHeight(pieces.size());
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kWidth, height}, "shallow");
  panel->setName("topPanel");
  float y = height - 50;
  int i = 0;
  for (const auto& text : pieces) {
    auto line = rich(piece(text), kWidth - 100);
    line->setName("unlockLine" + std::to_string(++i));
    qv::ui::addTo(line, panel.get(), kvq::AP_TL, {50, y});
    y -= line->getContentSize().height + 10;
  }
  // The roof and the title plate on the upper edge.
  auto strip = qv::ui::newScale9Sprite("levelui/wuding_2", {450, 40});
  // The strip's bottom centre is put on the middle of the panel's top edge, so the roof stands on
  // the panel and not inside it.
  qv::ui::addToRelAp(strip, panel.get(), kvq::AP_BC, engine::Vec2{0.5f, 1.f});
  auto roofL = qv::ui::newSprite("levelui/wuding");
  qv::ui::addToRelNode(roofL, panel.get(), kvq::AP_BR, strip.get(), kvq::AP_BL);
  auto roofR = qv::ui::newSprite("levelui/wuding");
  roofR->setScaleX(-1);
  qv::ui::addToRelNode(roofR, panel.get(), kvq::AP_BL, strip.get(), kvq::AP_BR);
  auto plate = qv::ui::newScale9Sprite("levelui/biaoti", {360, 75});
  plate->setName("titlePlate");
  auto gongdian = label(row_ ? row_->gongdian() : "", 30);
  gongdian->setName("lblGongdian");
  auto name = label(row_ ? row_->cnName() : "", 30);
  name->setName("lblCnName");
  auto title = QVLayout::createWithItems({gongdian, plateOrnament::dot(), name}, QVLayout::VerCen, 10);
  qv::ui::addToCenter(title, plate.get());
  // The two rings mirror each other: on a plate 360 wide they are centred at 21.6 and 338.4.
  qv::ui::addToRelAp(plateOrnament::ring(), plate.get(), kvq::AP_CC, engine::Vec2{0.06f, 0.5f});
  qv::ui::addToRelAp(plateOrnament::ring(), plate.get(), kvq::AP_CC, engine::Vec2{0.94f, 0.5f});
  // The plate's centre is 40 above the panel's top edge. Being 75 high, it spans from 2.5 to 77.5
  // above that edge, in front of the roof strip added earlier.
  qv::ui::addToRelAp(plate, panel.get(), kvq::AP_CC, engine::Vec2{0.5f, 1.f}, {0, 40});
  auto fan = qv::ui::newSprite("levelui/shanzi");
  fan->setName("topFan");
  topFan_ = qv::ui::addToRelAp(fan, panel.get(), kvq::AP_CC, kvq::AP_TL);
  auto flower = qv::ui::newSprite("levelui/xiaohuahua");
  flower->setName("topFlower");
  topFlower_ = qv::ui::addToRelAp(flower, panel.get(), kvq::AP_CC, kvq::AP_TR);
  return panel;
}

engine::Node::Ptr uiBeforePlayNm::buildBottom() {
  std::shared_ptr<const GuankaiosConf> next = row_ ? jxUtils::nextUnlockByScoreGuanka(*row_) : nullptr;
  // Without a signed-in user, or when no further level opens by score, this is false; the layout
  // is then asked for a panel without a locked next level.
  const bool lockedNext = next && CurUser && !CurUser->isGuankaUnlocked(next->id());
  const auto layout = beforePlayLines::playerPanel(gamemode_, lockedNext);
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kWidth, layout.height}, "shallow");
  panel->setName("bottomPanel");
  // Stays empty when there is no record or no normal-game score, which is kept apart from a score
  // of 0 and passed on as such to the score and unlock lines.
  std::optional<long long> current;
  if (guanka_)
    if (auto s = guanka_->score(kvq::GAMETYPE_NORMAL)) current = s->curscore;

  std::vector<engine::Node::Ptr> lines;  // top to bottom
  auto intro =
      label(std::string("关卡简介") + ":" + (row_ ? row_->intro() : ""), 24, qv::color::c4b(0x68402a), kWidth - 100);
  intro->setName("lblIntro");
  lines.push_back(intro);
  // The layout decides which lines stand, and its height was computed from the same decision. The
  // extra checks on next and row_ guard the references taken from them.
  if (layout.collection) lines.push_back(buildCollectionLine());
  if (layout.score) lines.push_back(buildScoreLine(current));
  if (layout.nextUnlock && next) lines.push_back(buildNextUnlockLine(*next, current));
  if (layout.rank && row_) lines.push_back(buildRankLine());
  // The start button must be the last entry: the loop below leaves the last one out, and it is
  // placed at the foot instead.
  lines.push_back(buildStartButton());

  // Left aligned, top to bottom, the start button centred at the foot.
  float y = layout.height - 30;
  // Comparing i + 1 with the size skips the last entry without subtracting from an unsigned
  // number. In a panel 400 high with a gap of 10, the first line hangs from 370 and, if it is 30
  // high, the second from 330.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    qv::ui::addTo(lines[i], panel.get(), kvq::AP_TL, {50, y});
    y -= lines[i]->getContentSize().height + layout.gap;
  }
  qv::ui::addTo(lines.back(), panel.get(), kvq::AP_BC, {kWidth / 2, 30});
  auto flower = qv::ui::newSprite("levelui/xiaohuahua");
  flower->setName("bottomFlower");
  bottomFlower_ = qv::ui::addToRelAp(flower, panel.get(), kvq::AP_CC, kvq::AP_TR);
  return panel;
}

// The collection's progress: the bar, the cards collected and all the cards.
engine::Node::Ptr uiBeforePlayNm::buildCollectionLine() {
  const auto [ids, unlocked] = jxUtils::illustratedCharItemIds(gamemode_);
  const int total = static_cast<int>(ids.size());
  // An empty collection does not count as complete, although 0 out of 0 would pass the second test
  // alone.
  const bool complete = total > 0 && unlocked >= total;
  auto bar = uiProgress::create("levelui/huangtiao", "levelui/lantiao", 41, {270, 19});
  bar->setName("collectionBar");
  // 12 cards of 40 give 30.0. The 100.0 makes the division a floating-point one, and a total of 0
  // gives an empty bar instead of a division by zero.
  bar->setPercentage(total > 0 ? 100.0 * unlocked / total : 0.0, true);
  if (complete) qv::ui::addToCenter(qv::ui::newSprite("levelui/yidacheng"), bar.get());
  auto count = label(std::to_string(unlocked), 24, qv::color::c4b(complete ? 0x007266 : 0xaf3634));
  count->setName("lblCollected");
  auto totalLabel = label(std::to_string(total));
  totalLabel->setName("lblCards");
  return QVLayout::createWithItems({label("图鉴进度："), bar, count, label("/"), totalLabel}, QVLayout::VerCen, 5);
}

engine::Node::Ptr uiBeforePlayNm::buildScoreLine(std::optional<long long> current) {
  // Without a record the best score is passed as 0, while the current one stays empty; scoreLine
  // chooses the texts and the colour of the current score.
  const auto score = beforePlayLines::scoreLine(current, guanka_ ? guanka_->hisBestScoreNm : 0);
  auto cur = label(score.current, 24, score.currentColor);
  cur->setName("lblCurScore");
  auto best = label(score.best, 24, qv::color::c4b(0x007266));
  best->setName("lblBestScore");
  return QVLayout::createWithItems({label("当前分数/最高分数："), cur, label("/"), best}, QVLayout::VerCen, 0);
}

// The points still missing to open the next level that opens by score.
engine::Node::Ptr uiBeforePlayNm::buildNextUnlockLine(const GuankaiosConf& next, std::optional<long long> current) {
  // Takes the next level's required score and the current one, which may be empty.
  const long long points = beforePlayLines::pointsToNextUnlock(next.unlockscore(), current);
  auto line = rich(piece("距离解锁") + piece(next.cnName(), "#af3634") + piece("还有") +
                   piece(std::to_string(points), "#af3634") + piece("分"));
  line->setName("lblNextUnlock");
  return line;
}

// The player's rank, shown as the cache has it and updated by every answer.
engine::Node::Ptr uiBeforePlayNm::buildRankLine() {
  auto line = rich(rankMarkup(-1));
  line->setName("lblRank");
  // Must be set before showRank is called at the end, since showRank does nothing while it is
  // null.
  rankLine_ = line.get();
  // The listener is registered before the rank is asked for, so an answer sent out during that
  // call is not missed.
  if (auto* plugin = component<pluginEvent>(); plugin && InfoManager::getInstance().events()) {
    plugin->registerEvent(&InfoManager::getInstance(), InfoManager::kRankUpdated,
                          [self = selfLocker(this)](const qv::QvEvent& e) {
                            auto me = self();
                            if (me && e.json().is_number()) me->showRank(e.json().get<long long>());
                          });
  }
  showRank(InfoManager::getInstance().myRank(*row_, kvq::GAMETYPE_NORMAL).first);
  return line;
}

engine::Node::Ptr uiBeforePlayNm::buildStartButton() {
  qv::ui::ButtonParams start;
  start.normal = "levelui/biaoti";
  start.scale9 = true;
  start.size = {480, 76};
  start.cb = [self = selfLocker(this)](auto*, auto, const std::any&) {
    if (auto me = self()) me->onStart();
  };
  auto button = qv::ui::newButton(start);
  button->setName("btnStart");
  qv::ui::addToCenter(label("开始游戏", 45), button.get());
  return button;
}

// A dialog whose layout has no rank line leaves rankLine_ null, and the call then has no effect.
void uiBeforePlayNm::showRank(long long rank) {
  if (rankLine_) rankLine_->setMarkup(rankMarkup(rank));
}

void uiBeforePlayNm::show() {
  // The panels exist only after the dialog has entered a scene, so calling show before that does
  // nothing.
  if (!topPanel_ || !bottomPanel_) return;
  // Makes a new sequence at each call, because two nodes cannot share one running action.
  auto pop = [] {
    return engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)});
  };
  topPanel_->setScale(0);
  bottomPanel_->setScale(0);
  // The ornaments stay hidden until their own turn, since they would otherwise be seen while the
  // panels are still growing.
  for (engine::Node* n : {topFan_, bottomFan_, topFlower_, bottomFlower_})
    if (n) n->setVisible(false);
  topPanel_->runAction(pop());
  bottomPanel_->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), pop()}));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The top panel pops from 0 to 0.3 s and the bottom one from 0.1 to 0.4 s. The fans then swing
  // until 0.5 s and the flowers pop until 0.7 s. The callbacks hold the dialog weakly, as the
  // dialog itself owns this action.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(0.4f), engine::CallFunc::create([weak] {
         auto self = std::dynamic_pointer_cast<uiBeforePlayNm>(weak.lock());
         if (!self) return;
         const std::pair<engine::Node*, float> fans[] = {{self->topFan_, 15.f}, {self->bottomFan_, 90.f}};
         for (auto [fan, past] : fans) {
           if (!fan) continue;
           // The angle set at build time is where the fan comes to rest. The bottom fan rests at
           // 180, so it appears at 270 and turns back to 180; the top one goes from 15 to 0.
           const float rest = fan->getRotation();
           fan->setRotation(rest + past);
           fan->setVisible(true);
           fan->runAction(engine::RotateTo::create(0.1f, rest));
         }
       }),
       engine::DelayTime::create(0.1f), engine::CallFunc::create([weak] {
         auto self = std::dynamic_pointer_cast<uiBeforePlayNm>(weak.lock());
         if (!self) return;
         for (engine::Node* flower : {self->topFlower_, self->bottomFlower_}) {
           if (!flower) continue;
           // Scaled to zero before it is made visible, so the flower does not flash at full size
           // for a frame.
           flower->setScale(0);
           flower->setVisible(true);
           flower->runAction(
               engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
         }
       })}));
}

void uiBeforePlayNm::onClose() {
  if (closing_) return;
  // Set before anything else, so a second tap is ignored and onStart does nothing once the dialog
  // is closing.
  closing_ = true;
  if (auto* audio = component<pluginAudio>()) audio->stopAllEffects();
  if (getParent()) removeFromParent();
}

void uiBeforePlayNm::onStart() {
  if (closing_ || started_) return;
  started_ = true;
  // The action may remove the dialog from its scene; this pointer keeps the object alive until the
  // call returns. started_ is set already, so a call made from within the action does nothing.
  auto keep = getPtr();
  if (action_) action_();
}
