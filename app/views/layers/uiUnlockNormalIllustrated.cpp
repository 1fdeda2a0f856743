/*
 * Shows the unlock card of a character, in an ordinary and a god variant told apart by god_, and
 * lets the player claim its reward. Creation finds the card's row, loads missing pictures, builds
 * the content and starts the opening. While a reward is unclaimed the background stays unbound, so
 * a tap there does nothing. The answer to a claim binds it, starts a timer that closes the card
 * and rebuilds the claim area. A tap or the timer ends in onDismiss(), which either calls the host
 * or closes the card.
 */
#include "app/views/layers/uiUnlockNormalIllustrated.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/game/GameConf.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/player/mUserStat.h"
#include "app/model/rules/busfunc.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLocale.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/hopAction.h"
#include "app/views/layers/rankViewKit.h"
#include "app/views/layers/uiUnlockIllustratedClosing.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Random.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// An empty text still makes a label, so every line keeps its place.
std::shared_ptr<engine::Label> label(const std::string& text, float size, unsigned rgb = rankViewKit::kBrown) {
  return rankViewKit::label(text.empty() ? " " : text, size, rgb);
}

// The card's pictures live in its mode's sheets and the level-menu sheet.
// A game has loaded them on its loading screen; a card opened elsewhere
// loads the missing ones before it is built, so its first frame finds them.
void loadSheets(int mode, int index) {
  // The portrait's frame stands for all the sheets of its mode: if it is found, none of them is
  // loaded again.
  if (!qv::ui::spriteFrameByName(fmt::format("{}/{}", mode, index)))
    if (auto* rules = GameConf::lookup(mode); rules && rules->spsheetpath)
      for (const auto& sheet : rules->spsheetpath()) qv::ui::addSpriteFrames(sheet);
  if (!qv::ui::spriteFrameByName("levelmenu/niao")) qv::ui::addSpriteFrames("spsheet/levelmenu");
}

// An item without a row gives an empty name, so a reward of 5 then reads "x5".
std::string rewardName(const IllustratedConf& row) {
  auto reward = busfunc::getItemConfByItemid(row.rewardItemId());
  return reward ? reward->text("name") : std::string();
}

}  // namespace

std::shared_ptr<uiUnlockNormalIllustrated> uiUnlockNormalIllustrated::create(int mode, int index) {
  return QVView::make<uiUnlockNormalIllustrated>(mode, index);
}

std::shared_ptr<uiUnlockGodIllustrated> uiUnlockGodIllustrated::create(int mode, int index) {
  return QVView::make<uiUnlockGodIllustrated>(mode, index);
}

// The id derived from mode and index is the key for everything that follows: the row, the claim
// state and the claim request.
uiUnlockNormalIllustrated::uiUnlockNormalIllustrated(int mode, int index, bool god)
    : mode_(mode), index_(index), god_(god), cardId_(jxUtils::illustratedCharItemId(mode, index)) {}

uiUnlockNormalIllustrated::~uiUnlockNormalIllustrated() {
  // Covers a card destroyed with its timer still pending; after onExit the handle is 0 and nothing
  // is left to cancel.
  if (autoDismiss_) scheduler::unscheduleGlobal(autoDismiss_);
}

void uiUnlockNormalIllustrated::afterCreate() {
  QVView::afterCreate();
  addComponent(components::Event::kName);
  updateSize(engine::Director::getInstance()->getWinSize());
  // The lookup serves items in general, so a row of another type ends up null here and is handled
  // like a missing one.
  row_ = std::dynamic_pointer_cast<const IllustratedConf>(busfunc::getItemConfByItemid(cardId_));
  if (!row_) qv::log::error("uiUnlockNormalIllustrated - no card row", cardId_);
  // Both the item and the amount must be positive. Without a reward there is no claim area, and
  // the background can close the card as soon as the opening ends.
  hasReward_ = row_ && row_->rewardItemId() > 0 && row_->num() > 0;
  const engine::Size size = getContentSize();
  loadSheets(mode_, index_);

  auto bg = qv::ui::newLayerColor(size, engine::Color4B{0, 0, 0, 255});
  bg->setOpacity(0);
  bg->setName("bg");
  bgLayer_ = static_cast<engine::LayerColor*>(qv::ui::addTo(bg, this));
  auto button = qv::ui::newFSButton();
  button->setName("bgButton");
  bgButton_ = qv::ui::addTo(button, this);

  auto content = uifunc::cliplayer9("levelui/tankuang", {kWidth, kHeight}, "shallow");
  content->setName("content");
  qv::ui::btnExtends(content);
  content_ = qv::ui::addToCenter(content, this);
  // The content goes in while the card is at full scale; playOpening comes last, because it sets
  // the scale to 0 and animates what the two steps before it made.
  buildContent();
  decorate();
  playOpening();
}

void uiUnlockNormalIllustrated::onExit() {
  if (autoDismiss_) scheduler::unscheduleGlobal(autoDismiss_);
  // Clearing the handle keeps the destructor from cancelling the same timer again.
  autoDismiss_ = 0;
  QVView::onExit();
}

void uiUnlockNormalIllustrated::buildContent() {
  const std::string name = row_ ? row_->name() : "";
  auto title = label(fmt::format("「{}」", name), 35, god_ ? 0xba9767 : 0x68402a);
  title->setName("lblTitle");
  qv::ui::addToRelAp(title, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.93f});

  auto desc = label(row_ ? row_->desc() : "", 20);
  desc->setName("lblDesc");
  const float plateWidth = std::max(250.f, desc->getContentSize().width + 20);
  auto plate = qv::ui::newScale9Sprite("levelui/yuanjiaokuang_1", {plateWidth, 40});
  plate->setName("descPlate");
  qv::ui::addToCenter(desc, plate.get());
  qv::ui::addToRelAp(plate, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.83f});

  auto portrait = qv::ui::newSprite(fmt::format("{}/{}", mode_, index_));
  portrait->setName("portrait");
  auto* portraitNode = qv::ui::addToRelAp(portrait, content_, kvq::AP_CC, engine::Vec2{0.5f, 0.53f});
  // A god's portrait floats up and down by equal steps, so it returns to its start and never
  // drifts. The random part makes each card move a little differently: a step takes 0.65 to 0.85 s
  // and covers 9 to 11.
  if (god_) {
    const double r1 = 0.2 + engine::random::uniform01() * 0.2;
    const double r2 = 2 + engine::random::uniform01() * 2;
    const float d = static_cast<float>(0.75 + (r1 - 0.3));
    const float h = static_cast<float>(10 + (r2 - 3));
    portraitNode->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(d, {0, h}), engine::MoveBy::create(d, {0, -h})})));
  }

  std::vector<engine::Node::Ptr> lines;
  for (const auto& piece : qv::locale::splitstringbychar(row_ ? row_->longdesc() : "", '$'))
    lines.push_back(label(piece, 20));
  // Keeps at least one line in the column, so the layout is never made from an empty list.
  if (lines.empty()) lines.push_back(label(" ", 20));
  std::reverse(lines.begin(), lines.end());  // a column grows upward: the first piece on top
  if (hasReward_) {
    auto reward = label(fmt::format("{}x{}", rewardName(*row_), row_->num()), 20);
    reward->setName("lblReward");
    // Inserted at the front after the reversal, which makes the reward the lowest line.
    lines.insert(lines.begin(), reward);
    auto story = QVLayout::createWithItems(lines, QVLayout::HorCen, 5);
    story->setName("story");
    auto* column = qv::ui::addToRelAp(story, content_, kvq::AP_CC, engine::Vec2{0.5f, 0.28f});
    // The claim button has to exist before the column can be moved clear of it. If the reward is
    // already claimed there is no button, and the column stays where it is.
    updateClaimArea();
    // A long story would reach down to the claim button: its last line, the
    // reward, stands just above the button instead.
    if (auto* claim = claimArea_ ? claimArea_->getChildByName("btnClaim") : nullptr) {
      // Keeps 8 between button and column. With a button top at 120 and a column 200 high centred
      // at 150, the lower edge is at 50, under the limit of 128, so the centre moves up to 228.
      const float buttonTop = claim->getPositionY() + claim->getContentSize().height / 2;
      const float half = column->getContentSize().height / 2;
      if (column->getPositionY() - half < buttonTop + 8) column->setPositionY(buttonTop + 8 + half);
    }
  } else {
    // Without a claim button below, the story hangs from a fixed top edge and a longer one grows
    // downward.
    auto story = QVLayout::createWithItems(lines, QVLayout::HorCen, 5);
    story->setName("story");
    qv::ui::addToRelAp(story, content_, kvq::AP_TC, engine::Vec2{0.5f, 0.3f});
  }
}

// Rebuilds the area from the stored claim state, as either the claim button or the note that the
// reward was taken. It runs during the build and again after a claim, so it removes its earlier
// result first.
void uiUnlockNormalIllustrated::updateClaimArea() {
  if (claimArea_) claimArea_->removeFromParent();
  claimArea_ = nullptr;
  if (!hasReward_) return;
  auto area = qv::ui::newLayer({kWidth, kHeight});
  area->setName("claimArea");
  claimArea_ = qv::ui::addTo(area, content_);
  if (jxUtils::getIllustrationState(cardId_) == jxUtils::ILLUSTRATION_CLAIMED) {
    auto done = label("奖励已经领取了呢~", 20);
    done->setName("lblClaimed");
    auto* node = qv::ui::addToRelAp(done, claimArea_, kvq::AP_CC, engine::Vec2{0.5f, 0.15f});
    node->setScale(0);
    node->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
    return;
  }
  // The button belongs to the card's own tree, so its handler holds the card weakly to avoid a
  // cycle.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams bp;
  bp.normal = "levelmenu/btn_lingqu_1";
  bp.pressed = "levelmenu/btn_lingqu_2";
  bp.plist = true;
  bp.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiUnlockNormalIllustrated>(weak.lock())) self->onClaim();
  };
  auto claim = qv::ui::newButton(bp);
  claim->setName("btnClaim");
  qv::ui::addToRelAp(claim, claimArea_, kvq::AP_CC, engine::Vec2{0.5f, 0.18f});
}

void uiUnlockNormalIllustrated::decorate() {
  // God cards get their red flowers in playOpening instead.
  if (god_) return;
  auto bird = qv::ui::newSprite("levelmenu/niao");
  bird->setName("bird");
  auto* b = qv::ui::addToRelAp(bird, content_, kvq::AP_BC, engine::Vec2{0.8f, 1.f});
  // Three hops of -20 and one of 60 add up to 0, so the endless loop brings the bird back to its
  // start. The scalings of zero duration turn it round before the long hop and back after it.
  b->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {hopAction(0.5f, -20, 5, 3), engine::DelayTime::create(2), hopAction(0.5f, -20, 5, 3),
       engine::DelayTime::create(2), hopAction(0.5f, -20, 5, 3), engine::DelayTime::create(2),
       engine::ScaleTo::create(0.f, -1.f, 1.f), engine::DelayTime::create(1), hopAction(0.5f, 60, 5, 6),
       engine::DelayTime::create(2), engine::ScaleTo::create(0.f, 1.f, 1.f), engine::DelayTime::create(1)})));
  auto flower = qv::ui::newSprite("levelmenu/huahua");
  flower->setName("flower");
  qv::ui::addToRelAp(flower, content_, kvq::AP_CC, engine::Vec2{0.15f, 0.f}, {0, 5});
}

// Chains the opening on content_: 0.3 s for an ordinary card, 0.5 s for a god's, whose two flowers
// open one after the other before the card settles from 1.1 to 1.
void uiUnlockNormalIllustrated::playOpening() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  content_->setScale(0);
  std::vector<engine::FiniteTimeActionPtr> steps;
  steps.push_back(
      engine::Spawn::create({engine::TargetedAction::create(bgLayer_->getPtr(), engine::FadeTo::create(0.2f, 102)),
                             engine::ScaleTo::create(0.2f, 1.1f)}));
  if (god_) {
    // A plain pointer is enough, because content_ runs this action itself and so exists whenever
    // the step is reached.
    auto* content = content_;
    steps.push_back(engine::CallFunc::create([content] {
      auto particle = qv::ui::newParticle("flower_2");
      particle->setName("flower_2");
      qv::ui::addToCenter(particle, content);
    }));
    auto top = qv::ui::newSprite("levelmenu/honghua");
    top->setName("honghuaTop");
    auto* t = qv::ui::addToRelAp(top, content_, kvq::AP_CC, engine::Vec2{0.98f, 0.9f});
    auto bottom = qv::ui::newSprite("levelmenu/honghua");
    bottom->setName("honghuaBottom");
    auto* b = qv::ui::addToRelAp(bottom, content_, kvq::AP_CC, engine::Vec2{0.02f, 0.1f});
    b->setRotation(180);
    t->setScale(0);
    b->setScale(0);
    steps.push_back(engine::TargetedAction::create(t->getPtr(), engine::ScaleTo::create(0.1f, 1.f)));
    steps.push_back(engine::TargetedAction::create(b->getPtr(), engine::ScaleTo::create(0.1f, 1.f)));
  }
  steps.push_back(engine::ScaleTo::create(0.1f, 1.f));
  // Binding comes last, so a tap during the opening can't close the card. With a reward still
  // unclaimed it is left to onClaim.
  steps.push_back(engine::CallFunc::create([weak] {
    auto self = std::dynamic_pointer_cast<uiUnlockNormalIllustrated>(weak.lock());
    if (!self) return;
    if (!self->hasReward_ || jxUtils::getIllustrationState(self->cardId_) == jxUtils::ILLUSTRATION_CLAIMED)
      self->bindBackground();
  }));
  content_->runAction(engine::Sequence::create(steps));
}

void uiUnlockNormalIllustrated::bindBackground() {
  // Both the opening and a claim can get here; the mark keeps the handler from being bound twice.
  if (backgroundBound_) return;
  backgroundBound_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::bindbuttonhandler(static_cast<engine::ui::Widget*>(bgButton_), [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiUnlockNormalIllustrated>(weak.lock())) self->onDismiss();
  });
}

// Ignored while the card is closing or has no row. The check on row_ also covers the answer below,
// which dereferences it.
void uiUnlockNormalIllustrated::onClaim() {
  if (closing_ || !row_) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const long long id = cardId_;
  // The answer may arrive after the card is gone; then nothing in the callback runs.
  Request::claimIllustratedReward(id, [weak](const Request::Response&) {
    auto self = std::dynamic_pointer_cast<uiUnlockNormalIllustrated>(weak.lock());
    if (!self) return;
    const auto& row = *self->row_;
    uifunc::dispatchEvent(kvq::EVT_CLAIM_ILLUSTRATION_REWARD);
    Toast::makeText(fmt::format("获得{}x{}", rewardName(row), row.num()));
    // Only gold is counted in the statistics, and it is credited to the card's mode.
    if (row.rewardItemId() == kvq::ITEMID_GOLD) {
      umeng::bonusCoin(row.num(), umeng::BONUS_ILLUSTRATED);
      mUserStat::statGoldForGamemode(self->mode_, row.num());
    }
    if (auto* events = self->component<components::Event>()) events->dispatchEvent("onClaimed");
    // The burst starts at the button's centre, converted from the button's space to that of
    // content_. It is added to content_ because the claim area is about to be removed.
    if (auto* claim = self->claimArea_ ? self->claimArea_->getChildByName("btnClaim") : nullptr) {
      auto particle = qv::ui::newParticle("flower_0");
      particle->setName("flower_0");
      particle->setPosition(self->content_->convertToNodeSpace(
          claim->convertToWorldSpace({claim->getContentSize().width / 2, claim->getContentSize().height / 2})));
      self->content_->addChild(particle);
    }
    self->bindBackground();
    // Cancels an earlier timer, so at most one is pending.
    if (self->autoDismiss_) scheduler::unscheduleGlobal(self->autoDismiss_);
    // Closes the card by itself if the player doesn't tap. The handle is cleared first when the
    // timer fires, since a finished timer has nothing left to cancel.
    self->autoDismiss_ = SCHEDULE_DELAY(
        [weak] {
          auto me = std::dynamic_pointer_cast<uiUnlockNormalIllustrated>(weak.lock());
          if (!me) return;
          me->autoDismiss_ = 0;
          me->onDismiss();
        },
        kAutoDismissDelay);
    // Stays after the burst, which needs the position of the button that this call removes.
    self->updateClaimArea();
  });
}

// Cancels the timer first, so a tap is not followed by a second dismissal. A host's callback
// replaces the default closing; the card then stays until someone calls dismiss().
void uiUnlockNormalIllustrated::onDismiss() {
  if (autoDismiss_) scheduler::unscheduleGlobal(autoDismiss_);
  autoDismiss_ = 0;
  if (cbOnDismiss_) {
    cbOnDismiss_();
    return;
  }
  dismiss();
}

// The mark set here also makes onClaim ignore presses while the card shrinks.
void uiUnlockNormalIllustrated::dismiss() { uiUnlockIllustratedClosing::close(*this, *bgLayer_, *content_, closing_); }
